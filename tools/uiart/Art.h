#pragma once

#include <cairo.h>

// The drawing of every sprite, in its own box (0, 0, w, h) at 1x units. Catalog.cpp gives each
// its name, size and nine-slice border.
namespace UiArt {

// Panels, buttons and controls, white to be tinted.
void DrawButton(cairo_t* cr, double w, double h);
void DrawRoundButton(cairo_t* cr, double w, double h);
void DrawPanel(cairo_t* cr, double w, double h);
void DrawPanelShadow(cairo_t* cr, double w, double h);
void DrawPill(cairo_t* cr, double w, double h);
void DrawWhite(cairo_t* cr, double w, double h);
void DrawBadge(cairo_t* cr, double w, double h);
void DrawProgressTrack(cairo_t* cr, double w, double h);
void DrawProgressFill(cairo_t* cr, double w, double h);
void DrawToggleTrack(cairo_t* cr, double w, double h);
void DrawToggleKnob(cairo_t* cr, double w, double h);

// Icons on a 96 x 96 box, white to be tinted.
void DrawHeartFull(cairo_t* cr, double w, double h);
void DrawHeartEmpty(cairo_t* cr, double w, double h);
void DrawGear(cairo_t* cr, double w, double h);
void DrawBack(cairo_t* cr, double w, double h);
void DrawSkip(cairo_t* cr, double w, double h);
void DrawHint(cairo_t* cr, double w, double h);
void DrawPlay(cairo_t* cr, double w, double h);
void DrawLock(cairo_t* cr, double w, double h);
void DrawStar(cairo_t* cr, double w, double h);
void DrawClose(cairo_t* cr, double w, double h);
void DrawPlus(cairo_t* cr, double w, double h);
void DrawCheck(cairo_t* cr, double w, double h);
void DrawClock(cairo_t* cr, double w, double h);
void DrawSound(cairo_t* cr, double w, double h);
void DrawMusic(cairo_t* cr, double w, double h);
void DrawVibration(cairo_t* cr, double w, double h);
void DrawMoon(cairo_t* cr, double w, double h);
void DrawVideo(cairo_t* cr, double w, double h);

// The board's feedback, in their own colours.
void DrawDiffFramePlaying(cairo_t* cr, double w, double h);
void DrawDiffFrameWon(cairo_t* cr, double w, double h);
void DrawDiffFrameGlow(cairo_t* cr, double w, double h);
void DrawDiffFrameShine(cairo_t* cr, double w, double h);
void DrawWaveBack(cairo_t* cr, double w, double h);
void DrawWaveFront(cairo_t* cr, double w, double h);
void DrawWrongFrame(cairo_t* cr, double w, double h);
void DrawWrongMark(cairo_t* cr, double w, double h);
void DrawHintHighlight(cairo_t* cr, double w, double h);

// The lobby's level map and the game screen's level path, in their own colours.
void DrawMapSlot(cairo_t* cr, double w, double h);
void DrawMapSlotDone(cairo_t* cr, double w, double h);
void DrawMapMarker(cairo_t* cr, double w, double h);
void DrawMapPathDot(cairo_t* cr, double w, double h);
void DrawPathPlaceholder(cairo_t* cr, double w, double h);
void DrawPathCurrent(cairo_t* cr, double w, double h);
void DrawPathCompleted(cairo_t* cr, double w, double h);

}  // namespace UiArt
