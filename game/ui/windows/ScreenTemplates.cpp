/*
 * Builds the node trees of the game screen and its four pop-ups in code and hands each window
 * component pointers to the parts it drives. The helpers at the top place nodes, add pictures and
 * make buttons; MakePopup lays the frame the pop-ups share and Finish completes them. A builder
 * fills a Parts struct first and then adds the window component to the root, so every pointer is
 * set by the time the window gets it. Order of creation matters: a node made later lies over its
 * earlier siblings. The content node starts inactive, so building a window shows nothing.
 */
#include "game/ui/windows/ScreenTemplates.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/LiveController.h"
#include "game/levels/LevelView.h"
#include "game/ui/LivesBar.h"
#include "game/ui/ScreenFade.h"
#include "game/ui/WindowKit.h"
#include "game/ui/hud/CountdownLabel.h"
#include "game/ui/hud/HintButton.h"
#include "game/ui/hud/LevelPath.h"
#include "game/ui/windows/CloseWindow.h"
#include "game/ui/windows/GameWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/NoLiveWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "shell/ui/SafeArea.h"
#include "shell/ui/WindowAnimationController.h"

namespace GameScripts::UI::Windows {

namespace {

using Engine::UI::Color;
using Engine::UI::Image;
using Engine::UI::Node;
using Engine::UI::Text;
using Engine::UI::Vector2;
using GameScripts::UI::AddLabel;
using GameScripts::UI::Place;
using GameScripts::UI::Stretch;

// Fixed colours of the controls (Ink is replaced by the mode's ink where it recolours); the
// mode colours come from the configuration at run time.
using GameScripts::UI::WindowColors::Coral;
using GameScripts::UI::WindowColors::Dim;
using GameScripts::UI::WindowColors::Gold;
using GameScripts::UI::WindowColors::Ink;
using GameScripts::UI::WindowColors::Mint;
using GameScripts::UI::WindowColors::Orange;
using GameScripts::UI::WindowColors::Sky;
constexpr Color FlashRed{0.86f, 0.16f, 0.14f, 1};

// Adds the folder and the double-resolution suffix, so "button" loads "UI/button@2x". Because the
// pictures are twice the size, borders in this code are counted in 2x pixels.
std::shared_ptr<Engine::Picture> Sprite(Engine::Resources& resources, const char* name) {
    return resources.LoadPicture(std::string("UI/") + name + "@2x");
}

// A node centred on a point of its parent, so that it scales about its middle.
Node& Centre(Node& parent, const std::string& name, Vector2 anchor, Vector2 position,
             Vector2 size) {
    Node& node = Place(parent, name, anchor, position, size);
    // With the pivot in the middle, `position` is the offset of the node's centre from the anchor.
    // A 132-unit button at anchor {0, 1} and position {106, -106} therefore has its edges 106 - 66
    // = 40 units from the corner.
    node.Transform().SetPivot({0.5f, 0.5f});
    return node;
}

Text& LabelChild(Node& parent, const std::string& name, const std::string& text, float fontSize,
                 Color color) {
    // The text gets a stretched child of its own, so the parent node stays free for a picture or a
    // group.
    return AddLabel(Stretch(parent, name), text, fontSize, color);
}

// A picture; a nine-slice one gets its 2x borders drawn at their 1x size.
Image& Picture(Node& node, const std::shared_ptr<Engine::Picture>& picture, Color color,
               float left = 0, float bottom = 0, float right = 0, float top = 0) {
    Image& image = node.AddComponent<Image>();
    image.SetPicture(picture);
    image.SetColor(color);
    // Borders and their scale are set only when there is a picture to slice. A border of 128 then
    // covers 64 units, whatever the size of the node.
    if (picture && (left > 0 || bottom > 0 || right > 0 || top > 0)) {
        image.SetBorder(left, bottom, right, top);
        image.SetBorderScale(0.5f);
    }
    return image;
}

Image& ButtonFace(Node& node, const ScreenArt& art, Color color) {
    // The arguments run left, bottom, right, top: the bottom border covers 58 units and the others
    // 52. A face needs at least 110 units of height to hold both; the wide buttons here are 150 or
    // 160 high.
    return Picture(node, art.button, color, 104, 116, 104, 104);
}

Image& PanelFace(Node& node, const ScreenArt& art, Color color) {
    return Picture(node, art.panel, color, 128, 128, 128, 128);
}

Image& Icon(Node& parent, const std::string& name, const std::shared_ptr<Engine::Picture>& icon,
            Vector2 position, float size, Color color) {
    Image& image = Picture(Centre(parent, name, {0.5f, 0.5f}, position, {size, size}), icon, color);
    // The icon lies over a button's face, and as a raycast target it would take the taps meant for
    // the button.
    image.SetRaycastTarget(false);
    return image;
}

// A wide button with an icon on its left and a label: the face, the icon and the label.
struct WideButton {
    Engine::UI::Button* button;
    Image* face;
    Text* label;
};

WideButton MakeWideButton(Node& parent, const std::string& name, Vector2 anchor, Vector2 position,
                          Vector2 size, const ScreenArt& art, Color face,
                          const std::shared_ptr<Engine::Picture>& icon, const std::string& text) {
    Node& node = Centre(parent, name, anchor, position, size);
    WideButton made{};
    made.face = &ButtonFace(node, art, face);
    made.button = &node.AddComponent<Engine::UI::Button>();
    const float iconSize = size.y * 0.5f;
    // For a 400 by 150 button the icon is 75 units wide and its centre is at -200 + 37.5 + 36 =
    // -126.5, which leaves 36 units between the icon and the left edge. The 0 for a button without
    // an icon is not used for placing anything.
    const float iconX = icon ? -size.x / 2 + iconSize * 0.5f + 36 : 0;
    if (icon) Icon(node, "icon", icon, {iconX, 4}, iconSize, Color::White());
    Node& labelNode = Stretch(node, "label");
    if (icon) {
        // Makes room for the icon: on the same 400 by 150 button the label moves 51.5 units to the
        // right and is 125 units narrower than the face. The y of 4 matches the icon's, so the two
        // stay in line.
        labelNode.Transform().SetAnchoredPosition({iconSize * 0.5f + 14, 4});
        labelNode.Transform().SetSizeDelta({-(iconSize + 50), 0});
    } else {
        // With no icon, which is also the case when its picture did not load, the label keeps the
        // whole width of the face.
        labelNode.Transform().SetAnchoredPosition({0, 4});
    }
    made.label = &AddLabel(labelNode, text, size.y * 0.34f, Color::White());
    return made;
}

// A round button with an icon: the face takes `face`, the icon `ink`.
Engine::UI::Button& RoundButton(Node& parent, const std::string& name, Vector2 anchor,
                                Vector2 position, const ScreenArt& art,
                                const std::shared_ptr<Engine::Picture>& icon, Image*& face,
                                Image*& iconImage) {
    // The face starts in Ink and the icon in white. Both images go back to the caller for
    // recolouring: CornerClose paints the face at once, and the game screen lists both in its
    // parts.
    Node& node = Centre(parent, name, anchor, position, {132, 132});
    face = &Picture(node, art.roundButton, Ink);
    auto& button = node.AddComponent<Engine::UI::Button>();
    iconImage = &Icon(node, "icon", icon, {0, 5}, 72, Color::White());
    return button;
}

// The parts every pop-up shares: the dimmed screen behind it (which also takes every tap the
// pop-up does not), the fading content and the panel that pops.
struct Popup {
    // The root carries the animation and later the window component, so it stays active. Only the
    // content below it is switched off, and the panel is the parent for whatever a window adds.
    Node* root;
    Node* content;
    Node* panel;
    Image* panelFace;
    Core::UI::WindowAnimationController* animation;
};

Popup MakePopup(Node& parent, const std::string& name, const ScreenArt& art, Vector2 panelSize) {
    Popup popup{};
    popup.root = &Stretch(parent, name);
    popup.root->AddComponent<Engine::UI::Animator>();
    popup.animation = &popup.root->AddComponent<Core::UI::WindowAnimationController>();
    popup.content = &Stretch(*popup.root, "content");
    auto& fade = popup.content->AddComponent<Engine::UI::CanvasGroup>();
    // Made before the panel, so it lies under it and gets only the taps that the panel and its
    // buttons do not take.
    Picture(Stretch(*popup.content, "blocker"), nullptr, Dim);
    popup.panel = &Centre(*popup.content, "panel", {0.5f, 0.5f}, {0, 0}, panelSize);
    // The shadow is 64 units larger than the panel both ways, 32 beyond each edge, and sits 10
    // units lower: a panel of 860 by 1000 gets one of 924 by 1064. As the panel's first child it
    // lies under the background and scales along with the pop.
    Node& shadow = Centre(*popup.panel, "shadow", {0.5f, 0.5f}, {0, -10},
                          {panelSize.x + 64, panelSize.y + 64});
    Picture(shadow, art.panelShadow, Color::White(), 256, 256, 256, 256).SetRaycastTarget(false);
    popup.panelFace = &PanelFace(Stretch(*popup.panel, "background"), art, Color::White());
    // The panel is what scales and the group on the content is what fades, so the dimmed screen
    // fades with the pop-up but does not grow with it.
    popup.animation->UsePopAnimation(*popup.panel, fade);
    popup.content->SetActive(false);
    return popup;
}

template <class TWindow>
TWindow& Finish(TWindow& window, const Popup& popup) {
    // The window component sits on the root, one level above what is shown, so it has to be told
    // which node is its content. That is the node MakePopup left inactive.
    window.SetContent(popup.content);
    window.SetNeedCache(true);
    return window;
}

// The ribbon over the top edge of a panel, with its title.
Text& Ribbon(Node& panel, const ScreenArt& art, const std::string& title) {
    // Its centre is 10 units above the panel's top edge, so the 170-unit ribbon reaches from 95
    // above the edge to 75 below it; parts placed under it must start lower than that. Only the
    // left and right ends have borders, 72 units each.
    Node& ribbon = Centre(panel, "ribbon", {0.5f, 1}, {0, 10}, {760, 170});
    Picture(ribbon, art.ribbon, Color::White(), 144, 0, 144, 0).SetRaycastTarget(false);
    Node& label = Stretch(ribbon, "title");
    label.Transform().SetAnchoredPosition({0, 18});
    // Returned because the win window keeps its title as a part; the other pop-ups have a fixed
    // title and ignore it.
    return AddLabel(label, title, 64, Color::White());
}

// The close cross in the panel's top-right corner.
Engine::UI::Button& CornerClose(Node& panel, const ScreenArt& art) {
    Image* face = nullptr;
    Image* icon = nullptr;
    // The 132-unit button spans 104 to 236 units below the panel's top edge, clear of the ribbon,
    // which ends at 75, and stops 14 units short of the right edge.
    auto& button =
        RoundButton(panel, "closeButton", {1, 1}, {-80, -170}, art, art.close, face, icon);
    face->SetColor(Coral);
    return button;
}

}  // namespace

// One load serves all the windows. heartFull, for example, is used by the lives bar, by the button
// that grants a life and by the leave window, so replacing that file changes all three.
ScreenArt ScreenArt::Load(Engine::Resources& resources) {
    ScreenArt art;
    art.button = Sprite(resources, "button");
    art.roundButton = Sprite(resources, "button_round");
    art.panel = Sprite(resources, "panel");
    art.panelShadow = Sprite(resources, "panel_shadow");
    art.pill = Sprite(resources, "pill");
    art.badge = Sprite(resources, "badge");
    art.progressTrack = Sprite(resources, "progress_track");
    art.progressFill = Sprite(resources, "progress_fill");
    art.back = Sprite(resources, "back");
    art.gear = Sprite(resources, "gear");
    art.skip = Sprite(resources, "skip");
    art.hint = Sprite(resources, "hint");
    art.video = Sprite(resources, "video");
    art.close = Sprite(resources, "close");
    art.play = Sprite(resources, "play");
    art.heartFull = Sprite(resources, "heart_full");
    art.heartEmpty = Sprite(resources, "heart_empty");
    art.pathPlaceholder = Sprite(resources, "path_placeholder");
    art.pathCurrent = Sprite(resources, "path_current");
    art.pathCompleted = Sprite(resources, "path_completed");
    art.trophy = Sprite(resources, "trophy");
    art.resultStar = Sprite(resources, "result_star");
    art.ribbon = Sprite(resources, "ribbon");
    art.hourglass = Sprite(resources, "hourglass");
    art.heartBroken = Sprite(resources, "heart_broken");
    art.board = Levels::BoardArt::Load(resources);
    return art;
}

GameWindow& BuildGameWindow(Node& parent, const ScreenArt& art,
                            const ScreenTemplateServices& services) {
    // The root holds the window component, the content is what fades and is switched off, and the
    // safe area inside it is the parent of the board, both bands and the overlays.
    Node& root = Stretch(parent, "GameWindow");
    Node& content = Stretch(root, "content");
    content.AddComponent<UI::ScreenFade>(content.AddComponent<Engine::UI::CanvasGroup>());
    // Everything the player reads or taps stays clear of notches and the home bar.
    Node& safe = Stretch(content, "safeArea");
    safe.AddComponent<Core::UI::SafeArea>();
    GameWindow::Parts parts;

    // The screen's own colour is the canvas's background (GameWindow::SetColorMode paints it):
    // a picture over the whole screen would cost a second clear on every software frame.

    // The board between the HUD bands: 420 units at the top, 250 at the bottom.
    Node& board = safe.AddChild("board");
    board.Transform().SetAnchors({0, 0}, {1, 1});
    // The height loses both bands, 420 + 250 = 670. The centre then moves by half their
    // difference, (250 - 420) / 2 = -85, so that the larger gap ends up at the top. A change to
    // either band means changing both numbers.
    board.Transform().SetSizeDelta({0, -670});
    board.Transform().SetAnchoredPosition({0, -85});
    Levels::BoardSettings boardSettings;
    parts.levelView = &Levels::BuildLevelView(board, art.board, services.store, boardSettings);

    // Top band: back, level number, settings; the countdown; the level path.
    Image* face = nullptr;
    Image* icon = nullptr;
    parts.backButton =
        &RoundButton(safe, "backButton", {0, 1}, {106, -106}, art, art.back, face, icon);
    // `face` and `icon` are overwritten by the next RoundButton call, so they are stored before
    // it. The icon goes into `images`, which take the screen's colour, and the face into
    // `imagesInvert`, which take the opposite one; swapped, the button would melt into the screen.
    parts.imagesInvert.push_back(face);
    parts.images.push_back(icon);
    parts.settingsButton =
        &RoundButton(safe, "settingsButton", {1, 1}, {-106, -106}, art, art.gear, face, icon);
    parts.imagesInvert.push_back(face);
    parts.images.push_back(icon);
    parts.levelNumber =
        &AddLabel(Centre(safe, "levelNumber", {0.5f, 1}, {0, -106}, {560, 90}), "LVL 1", 60, Ink);
    parts.texts.push_back(parts.levelNumber);

    Node& timerNode = Centre(safe, "timer", {0.5f, 1}, {0, -228}, {420, 120});
    Text& timerText = AddLabel(timerNode, "00:00", 100, Ink);
    parts.timer =
        &timerNode.AddComponent<HUD::CountdownLabel>(timerText, services.store, services.haptics);
    // The time a wrong tap costs, flashed in red beside the countdown.
    Node& flash = Centre(safe, "timerFlash", {0.5f, 1}, {290, -228}, {180, 120});
    auto& flashGroup = flash.AddComponent<Engine::UI::CanvasGroup>();
    // Invisible until the error animator, which gets this group further down, plays it. Without
    // blocking turned off, the transparent label could still catch taps.
    flashGroup.SetAlpha(0);
    flashGroup.SetBlocksRaycasts(false);
    // The game screen writes each level's own penalty into it.
    parts.penaltyFlash = &LabelChild(flash, "label", "", 76, FlashRed);

    Node& path = Centre(safe, "levelPath", {0.5f, 1}, {0, -352}, {680, 72});
    Node& track = Centre(path, "progress", {0.5f, 0.5f}, {0, 0}, {600, 28});
    Image& trackImage = Picture(track, art.progressTrack, Color::White(), 44, 0, 44, 0);
    trackImage.SetRaycastTarget(false);
    parts.imagesInvert.push_back(&trackImage);
    // No anchors or size are set on the fill here; its transform goes to the progress bar below.
    // The fill keeps its Mint in both modes, while the track behind it is listed for recolouring.
    Node& fill = track.AddChild("fill");
    Picture(fill, art.progressFill, Mint, 44, 0, 44, 0).SetRaycastTarget(false);
    auto& progress = track.AddComponent<Engine::UI::ProgressBar>();
    progress.SetFill(&fill.Transform());
    std::vector<HUD::LevelPath::Indicator> points;
    for (int i = 0; i < 5; ++i) {
        // The marks stand 150 units apart from -300 to 300, so the first and the last sit exactly
        // on the ends of the 600-unit track. The outer ones reach 336 units from the middle, just
        // inside the 680-unit path.
        Node& mark = Centre(path, "point" + std::to_string(i), {0.5f, 0.5f},
                            {-300.0f + 150.0f * static_cast<float>(i), 0}, {72, 72});
        HUD::LevelPath::Indicator indicator;
        // The ring's inside in the screen's colour, so the track never shows through a ring
        // (the last one looked half filled).
        Node& hole = Stretch(mark, "hole");
        // Leaves a disc of 60 units in the 72-unit mark, 6 in from each side, so it stays under
        // the ring drawn over it.
        hole.Transform().SetSizeDelta({-12, -12});
        Image& holeImage = Picture(hole, art.badge, Color::White());
        holeImage.SetRaycastTarget(false);
        parts.images.push_back(&holeImage);
        indicator.PlaceholderImg =
            &Picture(Stretch(mark, "placeholder"), art.pathPlaceholder, Color::White());
        // The three pictures of a mark lie on the same spot. The current and completed ones start
        // fully transparent instead of inactive, so a new path shows just the placeholders.
        indicator.CurrentImg = &Picture(Stretch(mark, "current"), art.pathCurrent, Color::Clear());
        indicator.CompletedImg =
            &Picture(Stretch(mark, "completed"), art.pathCompleted, Color::Clear());
        for (Image* image :
             {indicator.PlaceholderImg, indicator.CurrentImg, indicator.CompletedImg}) {
            image->SetRaycastTarget(false);
        }
        points.push_back(indicator);
    }
    // The vector is moved in here, so no mark can be added after this line. The bar is passed
    // along because the component deals with the marks and the track together.
    parts.levelPath = &path.AddComponent<HUD::LevelPath>(std::move(points), progress);

    // Bottom band: skip and the hint button with its badges.
    parts.skipLevelButton = MakeWideButton(safe, "skipLevelButton", {0, 0}, {250, 125}, {400, 150},
                                           art, Sky, art.skip, "Skip")
                                .button;
    // Mirrors the skip button: both are 400 by 150 with the centre 250 units from their side and
    // 125 from the bottom. They cover the heights 50 to 200 and so stay inside the 250-unit band.
    WideButton hint = MakeWideButton(safe, "useHintButton", {1, 0}, {-250, 125}, {400, 150}, art,
                                     Orange, art.hint, "Hint");
    Node& hintNode = hint.button->GetNode();
    HUD::HintButton::Parts hintParts;
    hintParts.button = hint.button;
    Node& countBadge = Centre(hintNode, "hintsCountImage", {1, 1}, {-18, -14}, {92, 92});
    Picture(countBadge, art.badge, Coral).SetRaycastTarget(false);
    hintParts.hintsCount = &LabelChild(countBadge, "hintsCount", "0", 46, Color::White());
    Node& adsBadge = Centre(hintNode, "hintsAdsImage", {1, 1}, {-18, -14}, {92, 92});
    Picture(adsBadge, art.badge, Mint).SetRaycastTarget(false);
    // An empty hint button gives three hints at once.
    LabelChild(adsBadge, "hintsFree", fmt::format("+{}", GameWindow::HintsForAnAdvert), 40,
               Color::White());
    // Both badges have the same place and size, so while both are active the advert badge covers
    // the count. They are children of the button's node and therefore move and scale with it.
    hintParts.hintsCountImage = &countBadge;
    hintParts.hintsAdsImage = &adsBadge;
    parts.useHintButton = &hintNode.AddComponent<HUD::HintButton>(hintParts);
    parts.useHintButton->Size = HintBounceSize;
    parts.useHintButton->Duration = HintBounceDuration;

    // The wrong-tap effect over everything.
    Node& effects = Stretch(safe, "effects");
    // The effects node comes after the board and both bands, so it lies over them. The animator
    // also needs the level view and the flash group, which is why this cannot move further up.
    Levels::BuildErrorAnimator(effects, art.board, flashGroup, *parts.levelView);

    // In the board's and the bottom band's place when the level's pictures could not be
    // fetched: why, and the way back (the top band's back button leads out too). It takes the
    // taps meant for what it hides.
    Node& missing = safe.AddChild("picturesMissing");
    missing.Transform().SetAnchors({0, 0}, {1, 1});
    // Covers everything below the top band: the height loses 420 and the centre drops by half of
    // that, 210, which keeps the lower edge at the bottom of the safe area.
    missing.Transform().SetSizeDelta({0, -420});
    missing.Transform().SetAnchoredPosition({0, -210});
    // Listed in `images` to take the screen's colour, so the board and the bottom band are hidden
    // behind what looks like an empty screen.
    parts.images.push_back(&AddSprite(missing, nullptr, Color::White(), 0, true));
    for (const auto& [line, y] : {std::pair{GameWindow::PicturesMissingTitle, 260.0f},
                                  std::pair{GameWindow::PicturesMissingHint, 170.0f}}) {
        // The height also picks the font size: the title at 260 gets 56 and the hint at 170 gets
        // 44. Moving the hint above 200 would enlarge it as well.
        Text& text = AddLabel(Centre(missing, "message", {0.5f, 0.5f}, {0, y}, {960, 80}),
                              std::string(line), y > 200 ? 56.0f : 44.0f, Ink);
        parts.texts.push_back(&text);
    }
    parts.picturesMissingBack = MakeWideButton(missing, "lobbyButton", {0.5f, 0.5f}, {0, -60},
                                               {560, 160}, art, Mint, art.back, "Lobby")
                                    .button;
    missing.SetActive(false);
    parts.picturesMissing = &missing;
    // Over the board, while a level that cannot be played gives way to the next one: what
    // happened, and why. Hidden until then.
    Node& notice = Centre(safe, "levelNotice", {0.5f, 0.5f}, {0, -85}, {920, 460});
    // The notice sits at the same -85 as the board, so it is centred between the bands and not on
    // the screen. Its face takes no taps.
    PanelFace(notice, art, Color::White()).SetRaycastTarget(false);
    Node& noticeTitle = Centre(notice, "title", {0.5f, 1}, {0, -110}, {820, 90});
    AddLabel(noticeTitle, std::string(GameWindow::UnplayableTitle), 56, Ink);
    Node& noticeReason = Centre(notice, "reason", {0.5f, 0.5f}, {0, -60}, {820, 200});
    // Empty for now, as the reason depends on the level; the title above it is fixed and needs no
    // pointer in the parts.
    parts.levelNotice = &AddLabel(noticeReason, "", 44, Ink);
    parts.levelNoticePanel = &notice;
    notice.SetActive(false);

    // The parts are moved into the window, so everything must be in them by now. Their pointers
    // lead to components in the tree under this same root.
    auto& window = root.AddComponent<GameWindow>(std::move(parts), services.screens, services.store,
                                                 services.analytics);
    // The same closing steps as MakePopup and Finish take for a pop-up, written out because this
    // screen has no panel or pop animation.
    window.SetContent(&content);
    window.SetNeedCache(true);
    content.SetActive(false);
    return window;
}

WinWindow& BuildWinWindow(Node& parent, const ScreenArt& art) {
    const Popup popup = MakePopup(parent, "WinWindow", art, {860, 1000});
    Node& panel = *popup.panel;
    WinWindow::Parts parts;
    parts.title = &Ribbon(panel, art, std::string(WinWindow::WonTitle));
    for (int i = 0; i < 3; ++i) {
        // The stars stand at -190, 0 and 190. The middle one is 40 units higher and 170 wide
        // instead of 130, which gives the row its arch.
        const float x = -190.0f + 190.0f * static_cast<float>(i);
        const float y = i == 1 ? -150.0f : -190.0f;
        Node& star = Centre(panel, "star" + std::to_string(i), {0.5f, 1}, {x, y},
                            i == 1 ? Vector2{170, 170} : Vector2{130, 130});
        Picture(star, art.resultStar, Color::White()).SetRaycastTarget(false);
        parts.rewards.push_back(&star);
    }
    Node& trophy = Centre(panel, "trophy", {0.5f, 0.5f}, {0, 40}, {300, 300});
    Picture(trophy, art.trophy, Color::White()).SetRaycastTarget(false);
    // The order in `rewards` is left, middle and right star, then the trophy; code that goes
    // through the list meets them in that order.
    parts.rewards.push_back(&trophy);
    // After a solution: the hint's bulb in the trophy's place.
    Node& helped = Centre(panel, "helpedMark", {0.5f, 0.5f}, {0, 80}, {240, 240});
    Picture(helped, art.hint, Sky).SetRaycastTarget(false);
    // The mark overlaps the trophy's area, so it starts hidden and the two are not meant to show
    // together.
    helped.SetActive(false);
    parts.helpedMark = &helped;
    Node& caption = Centre(panel, "caption", {0.5f, 0.5f}, {0, -150}, {760, 70});
    parts.caption = &AddLabel(caption, std::string(WinWindow::WonCaption), 44, Orange);
    Node& numberPlate = Centre(panel, "levelPlate", {0.5f, 0.5f}, {0, -245}, {220, 100});
    // The ends take 50 units each of the 220-unit plate, which leaves 120 units to stretch in the
    // middle.
    Picture(numberPlate, art.pill, Gold, 100, 0, 100, 0).SetRaycastTarget(false);
    parts.animationController = popup.animation;
    parts.levelNumber = &LabelChild(numberPlate, "levelNumber", "1", 60, Ink);
    parts.nextLevelButton = MakeWideButton(panel, "nextLevelButton", {0.5f, 0}, {0, 100},
                                           {560, 160}, art, Mint, art.play, "Next level")
                                .button;
    // The panel's face reaches this window through its parts, while the other three pop-ups pass
    // theirs to SetModeGraphics.
    parts.background = popup.panelFace;
    auto& window = popup.root->AddComponent<WinWindow>(parts);
    return Finish(window, popup);
}

LoseWindow& BuildLoseWindow(Node& parent, const ScreenArt& art) {
    const Popup popup = MakePopup(parent, "LoseWindow", art, {860, 1040});
    Node& panel = *popup.panel;
    Ribbon(panel, art, "Time is up!");
    Picture(Centre(panel, "hourglass", {0.5f, 1}, {0, -290}, {200, 240}), art.hourglass,
            Color::White())
        .SetRaycastTarget(false);
    AddLabel(Centre(panel, "lifeLost", {0.5f, 0.5f}, {0, 20}, {760, 70}), "You lost a life", 46,
             Coral);
    Text& hint = AddLabel(Centre(panel, "message", {0.5f, 0.5f}, {0, -50}, {760, 70}),
                          "Try again, or see where they were", 40, Ink);
    // Just this label follows the mode. The line above it stays Coral, and the ribbon and the
    // buttons have fixed colours that read on either panel colour.
    std::vector<Engine::UI::Graphic*> inks{&hint};
    LoseWindow::Parts parts;
    parts.animationController = popup.animation;
    parts.restartButton = MakeWideButton(panel, "restartButton", {0.5f, 0}, {0, 330}, {580, 150},
                                         art, Mint, art.play, "Try again")
                              .button;
    // The two buttons are 150 high with centres at 330 and 150, which leaves a gap of 30 between
    // them and 75 units below the lower one.
    parts.solutionButton = MakeWideButton(panel, "solutionButton", {0.5f, 0}, {0, 150}, {580, 150},
                                          art, Sky, art.hint, "Show solution")
                               .button;
    parts.closeButton = &CornerClose(panel, art);
    auto& window = popup.root->AddComponent<LoseWindow>(parts);
    window.SetModeGraphics({popup.panelFace}, inks);
    return Finish(window, popup);
}

NoLiveWindow& BuildNoLiveWindow(Node& parent, const ScreenArt& art) {
    const Popup popup = MakePopup(parent, "NoLiveWindow", art, {860, 1000});
    Node& panel = *popup.panel;
    Ribbon(panel, art, "No lives left");
    Picture(Centre(panel, "heartBroken", {0.5f, 1}, {0, -280}, {230, 230}), art.heartBroken,
            Color::White())
        .SetRaycastTarget(false);
    // The lives, empty now, and the time until the next one comes back.
    Node& lives = Centre(panel, "livesBar", {0.5f, 0.5f}, {0, -40}, {600, 170});
    std::vector<Image*> hearts;
    for (int i = 0; i < 5; ++i) {
        // Hearts of 84 units every 110, from -220 to 220, leave gaps of 26 and end 262 units from
        // the middle, inside the 600-unit bar. Their node names count from 1, unlike the stars and
        // the path's points.
        Node& heart = Centre(lives, "Live" + std::to_string(i + 1), {0.5f, 1},
                             {-220.0f + 110.0f * static_cast<float>(i), -45}, {84, 84});
        // The hearts are built full; the bar gets both pictures below, so it can show lost lives
        // once it has a controller.
        hearts.push_back(&Picture(heart, art.heartFull, Coral));
        hearts.back()->SetRaycastTarget(false);
    }
    Text& livesText = AddLabel(Centre(lives, "timer", {0.5f, 0}, {0, 32}, {600, 64}), "", 44, Ink);
    std::vector<Engine::UI::Graphic*> inks{&livesText};
    auto& livesBar = lives.AddComponent<UI::LivesBar>(std::move(hearts), art.heartFull,
                                                      art.heartEmpty, livesText, 1.0f);
    NoLiveWindow::Parts parts;
    parts.animationController = popup.animation;
    // The window calls this on each opening, when the controller is known from its intent. The
    // captured bar sits in the same tree as the window that keeps the function, and the window
    // needs no knowledge of the bar's type.
    parts.livesBar = [&livesBar](LiveController& liveController) {
        livesBar.Initialize(liveController);
    };
    parts.rewardButton = MakeWideButton(panel, "rewardButton", {0.5f, 0}, {0, 170}, {600, 160}, art,
                                        Mint, art.heartFull, "Get a life")
                             .button;
    parts.closeButton = &CornerClose(panel, art);
    auto& window = popup.root->AddComponent<NoLiveWindow>(std::move(parts));
    // PaintMode goes through these lists when the window opens, so they must be set before the
    // first opening; otherwise the panel would stay white and the text Ink in both modes.
    window.SetModeGraphics({popup.panelFace}, inks);
    return Finish(window, popup);
}

CloseWindow& BuildCloseWindow(Node& parent, const ScreenArt& art) {
    const Popup popup = MakePopup(parent, "CloseWindow", art, {860, 1080});
    Node& panel = *popup.panel;
    Ribbon(panel, art, "Leave the level?");
    Picture(Centre(panel, "heart", {0.5f, 1}, {0, -250}, {150, 150}), art.heartFull, Coral)
        .SetRaycastTarget(false);
    Text& message = AddLabel(Centre(panel, "message", {0.5f, 1}, {0, -380}, {760, 70}),
                             "You can leave for free this time", 42, Ink);
    std::vector<Engine::UI::Graphic*> inks{&message};
    CloseWindow::Parts parts;
    parts.animationController = popup.animation;
    // The names are easy to mix up: backButton returns to the level, rewardButton leaves for free
    // and closeButton leaves at the cost of a life. The picture called `back` is on the free exit,
    // not on backButton.
    parts.backButton = MakeWideButton(panel, "backButton", {0.5f, 0}, {0, 470}, {600, 150}, art,
                                      Mint, art.play, "Keep playing")
                           .button;
    parts.rewardButton = MakeWideButton(panel, "rewardButton", {0.5f, 0}, {0, 300}, {600, 150}, art,
                                        Sky, art.back, "Leave for free")
                             .button;
    // A wide button instead of the corner cross, so the price can stand on its label. The three
    // buttons are 170 units apart and 150 high, which leaves gaps of 20.
    parts.closeButton = MakeWideButton(panel, "closeButton", {0.5f, 0}, {0, 130}, {600, 150}, art,
                                       Coral, art.heartEmpty, "Leave (-1 life)")
                            .button;
    auto& window = popup.root->AddComponent<CloseWindow>(parts);
    window.SetModeGraphics({popup.panelFace}, inks);
    return Finish(window, popup);
}

std::vector<Core::UI::WindowTemplate> ScreenWindowTemplates(
    const ScreenArt& art, const ScreenTemplateServices& services) {
    using Core::UI::WindowTemplate;
    // Nothing is built here: each entry keeps a function that builds its window under the parent
    // it is given. The functions hold references, so a temporary passed as `art` or `services`
    // would be gone when they run. The written return types matter too, since a lambda without one
    // would return the window by value.
    return {
        WindowTemplate::Of<GameWindow>([&art, &services](Node& parent) -> GameWindow& {
            return BuildGameWindow(parent, art, services);
        }),
        WindowTemplate::Of<WinWindow>(
            [&art](Node& parent) -> WinWindow& { return BuildWinWindow(parent, art); }),
        WindowTemplate::Of<LoseWindow>(
            [&art](Node& parent) -> LoseWindow& { return BuildLoseWindow(parent, art); }),
        WindowTemplate::Of<NoLiveWindow>(
            [&art](Node& parent) -> NoLiveWindow& { return BuildNoLiveWindow(parent, art); }),
        WindowTemplate::Of<CloseWindow>(
            [&art](Node& parent) -> CloseWindow& { return BuildCloseWindow(parent, art); }),
    };
}

}  // namespace GameScripts::UI::Windows
