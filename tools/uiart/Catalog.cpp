/*
 * Builds the list of sprites from a table of name, box size, stretch borders and drawing function,
 * then adds the lists that three other art modules supply. Small helpers fill in the columns that
 * a group of rows shares, so a row holds just what differs. Nothing is drawn here: each recipe
 * carries its function for a later caller to run. The order of rows and of the appended lists is
 * the order of the result.
 */
#include "tools/uiart/Catalog.h"

#include <utility>

#include "tools/uiart/Art.h"
#include "tools/uiart/LobbyArt.h"
#include "tools/uiart/ResultArt.h"
#include "tools/uiart/WindowArt.h"

namespace UiArt {
namespace {

constexpr int kIcon = 96;

// Art in white and greys that a screen multiplies with its tint. Padding is fixed at 0 here; a
// padded sprite has to go through Colored.
SpriteRecipe Tinted(const char* name, int w, int h, NineSlice border, DrawFunction draw) {
    return {name, w, h, border, Coloring::Tinted, 0, std::move(draw)};
}

// For art that brings its own palette. Two rows pass a padding, panel_shadow and diff_frame_glow,
// 32 each.
SpriteRecipe Colored(const char* name, int w, int h, NineSlice border, DrawFunction draw,
                     int padding = 0) {
    return {name, w, h, border, Coloring::OwnColors, padding, std::move(draw)};
}

// Leaves the border empty and uses kIcon for both sides, the box the icon drawings are laid out
// in.
SpriteRecipe Icon(const char* name, DrawFunction draw) {
    return Tinted(name, kIcon, kIcon, {}, std::move(draw));
}

}  // namespace

std::vector<SpriteRecipe> SpriteCatalog() {
    // Borders read left, top, right, bottom: the pill's {50, 0, 50, 0} on a width of 120 leaves a
    // middle of 20 to stretch sideways. An initializer list hands out const elements, so these
    // rows are copied into the vector.
    std::vector<SpriteRecipe> catalog{
        // Panels, buttons and controls. The button's bottom edge is taller: it holds the lip.
        Tinted("button", 160, 160, {52, 52, 52, 58}, DrawButton),
        Tinted("button_round", 160, 160, {}, DrawRoundButton),
        Tinted("panel", 192, 192, {64, 64, 64, 64}, DrawPanel),
        Colored("panel_shadow", 320, 320, {128, 128, 128, 128}, DrawPanelShadow, 32),
        Tinted("pill", 120, 96, {50, 0, 50, 0}, DrawPill),
        Tinted("white", 16, 16, {}, DrawWhite),
        Tinted("badge", 64, 64, {}, DrawBadge),
        Tinted("progress_track", 120, 40, {22, 0, 22, 0}, DrawProgressTrack),
        Tinted("progress_fill", 120, 40, {22, 0, 22, 0}, DrawProgressFill),
        Tinted("toggle_track", 200, 100, {52, 0, 52, 0}, DrawToggleTrack),
        Tinted("toggle_knob", 100, 100, {}, DrawToggleKnob),

        // Icons.
        Icon("heart_full", DrawHeartFull),
        Icon("heart_empty", DrawHeartEmpty),
        Icon("gear", DrawGear),
        Icon("back", DrawBack),
        Icon("skip", DrawSkip),
        Icon("hint", DrawHint),
        Icon("play", DrawPlay),
        Icon("lock", DrawLock),
        Icon("star", DrawStar),
        Icon("close", DrawClose),
        Icon("plus", DrawPlus),
        Icon("check", DrawCheck),
        Icon("clock", DrawClock),
        Icon("sound", DrawSound),
        Icon("music", DrawMusic),
        Icon("vibration", DrawVibration),
        Icon("moon", DrawMoon),
        Icon("video", DrawVideo),

        // The board: the difference border (playing and won), its glow and shine, the wrong-tap
        // waves, frame and mark, and the hint highlight.
        Colored("diff_frame_playing", 128, 128, {40, 40, 40, 40}, DrawDiffFramePlaying),
        Colored("diff_frame_won", 128, 128, {40, 40, 40, 40}, DrawDiffFrameWon),
        Colored("diff_frame_glow", 192, 192, {72, 72, 72, 72}, DrawDiffFrameGlow, 32),
        Colored("diff_frame_shine", 128, 128, {}, DrawDiffFrameShine),
        Colored("wave_back", 256, 256, {}, DrawWaveBack),
        Colored("wave_front", 256, 256, {}, DrawWaveFront),
        Colored("wrong_frame", 192, 192, {64, 64, 64, 64}, DrawWrongFrame),
        Colored("wrong_mark", 128, 128, {}, DrawWrongMark),
        Colored("hint_highlight", 256, 256, {}, DrawHintHighlight),

        // The lobby's level map and the game screen's level path.
        Colored("map_slot", 140, 140, {}, DrawMapSlot),
        Colored("map_slot_done", 140, 140, {}, DrawMapSlotDone),
        Colored("map_marker", 112, 160, {}, DrawMapMarker),
        Colored("map_path_dot", 28, 28, {}, DrawMapPathDot),
        Colored("path_placeholder", 64, 64, {}, DrawPathPlaceholder),
        Colored("path_current", 64, 64, {}, DrawPathCurrent),
        Colored("path_completed", 64, 64, {}, DrawPathCompleted),
    };
    for (SpriteRecipe& sprite : WindowSprites()) catalog.push_back(std::move(sprite));
    // LobbySprites returns its vector by value, and the range-for keeps that temporary alive until
    // the loop ends, so its recipes can be moved out.
    for (SpriteRecipe& sprite : LobbySprites()) catalog.push_back(std::move(sprite));
    // The windows that end a level.
    for (SpriteRecipe& sprite : ResultSprites()) catalog.push_back(std::move(sprite));
    return catalog;
}

}  // namespace UiArt
