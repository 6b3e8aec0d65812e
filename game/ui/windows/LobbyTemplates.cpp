#include "game/ui/windows/LobbyTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/Audio.h"
#include "game/ui/LikeButton.h"
#include "game/ui/LivesBar.h"
#include "game/ui/MapEdgeFade.h"
#include "game/ui/ScreenFade.h"
#include "game/ui/ScrollLevelButton.h"
#include "game/ui/WindowKit.h"
#include "game/ui/windows/LobbyWindow.h"
#include "game/ui/windows/ScrollWindow.h"
#include "shell/ui/ObserveChildTransform.h"
#include "shell/ui/SafeArea.h"

namespace GameScripts::UI {

using Engine::UI::Color;
using Engine::UI::Image;
using Engine::UI::Node;
using Engine::UI::Text;
using Engine::UI::Vector2;

namespace {

using WindowColors::Coral;
using WindowColors::Ink;
using WindowColors::Mint;
using WindowColors::Sky;

constexpr int MaxLivesIcons = 5;
// A locked stone's answer to a tap: the lock grows by this much and back, each way this long.
constexpr float LockJumpScale = 1.3f;
constexpr float LockJumpSeconds = 0.1f;
constexpr float LivesPulseSeconds = 0.8f;
// The map: slot spacing along the path, and the ground below the first and above the last
// (the last slot's pin needs room above it to stay clear of the fade at the top).
constexpr float SlotSpacing = 300;
constexpr float MapBottomMargin = 300;
constexpr float MapTopMargin = 380;
constexpr float SlotSize = 176;
// The current level's pin stands on its stone's top edge, reaching this far above the centre.
constexpr float MarkerWidth = 112;
constexpr float MarkerHeight = 160;
constexpr float MarkerPivotY = -0.3f;
constexpr float MarkerReach = (1 - MarkerPivotY) * MarkerHeight;
// The map's view ends just short of the top bar and of the play button (whose top, lip
// included, is 380 units up): the lives plate is only a rim, so a stone under it would show
// through. Near those ends the map fades out (MapEdgeFade) over MapFadeBand units instead of
// being cut at a line, and the scroll keeps the current stone where it is fully drawn.
constexpr float MapViewTop = 250;
constexpr float MapViewBottom = 392;
constexpr float MapFadeBand = 160;

Image& AddImage(Node& node, const std::shared_ptr<Engine::Picture>& picture, Color color,
                bool hit = false) {
    Image& image = node.AddComponent<Image>();
    image.SetPicture(picture);
    image.SetColor(color);
    image.SetRaycastTarget(hit);
    return image;
}

// A 2x sprite sliced by its 1x borders (left, top, right, bottom as sprites.json lists them).
void Slice(Image& image, float left, float top, float right, float bottom) {
    if (!image.GetPicture()) return;
    image.SetBorder(left * 2, bottom * 2, right * 2, top * 2);
    image.SetBorderScale(0.5f);
}

// A slab button of a fixed colour with an icon and, when given, a label beside it.
Engine::UI::Button& AddSlabButton(Node& node, const LobbyArt& art,
                                  const std::shared_ptr<Engine::Picture>& icon, Color face,
                                  const std::string& label, float iconSize) {
    Image& image = AddImage(node, art.button, face, true);
    Slice(image, 52, 52, 52, 58);
    Engine::UI::Button& button = node.AddComponent<Engine::UI::Button>();
    const float lip = 10;
    Node& iconNode = node.AddChild("Icon");
    const float width = node.Transform().SizeDelta().x;
    const float iconX = label.empty() ? 0 : -width / 2 + 60 + iconSize / 2;
    Layout(iconNode, {0.5f, 0.5f}, {0.5f, 0.5f}, {iconX, lip / 2}, {iconSize, iconSize});
    AddImage(iconNode, icon, Color::White());
    if (!label.empty()) {
        Node& text = node.AddChild("Label");
        Layout(text, {0.5f, 0.5f}, {0.5f, 0.5f}, {iconSize / 2 + 10, lip / 2},
               {width - iconSize - 80, 120});
        AddLabel(text, label, 96, Color::White());
    }
    return button;
}

struct Chrome {
    Node* root = nullptr;
    Node* content = nullptr;
    Node* safe = nullptr;  // the bars, kept clear of notches and the home bar
    LobbyWindow::Parts parts;
};

// The pieces both lobbies share: the wallpaper, the top bar with the lives and the settings
// button, and the play button at the bottom. `middle` builds what lies between.
// The panel that keeps the bars clear of notches and the home bar, drawn above whatever the
// lobby put in before it (the map).
Node& SafePanel(Node& content, Chrome& chrome) {
    if (chrome.safe) return *chrome.safe;
    Node& safe = content.AddChild("safeArea");
    safe.Transform().StretchToParent();
    safe.AddComponent<Core::UI::SafeArea>();
    chrome.safe = &safe;
    return safe;
}

Node& BuildTopBar(Node& content, const LobbyArt& art, Chrome& chrome) {
    Node& bar = SafePanel(content, chrome).AddChild("TopBar");
    auto& t = bar.Transform();
    t.SetAnchors({0, 1}, {1, 1});
    t.SetPivot({0.5f, 1});
    t.SetAnchoredPosition({0, 0});
    t.SetSizeDelta({0, 260});

    // The lives: a rim of the ink colour round a heart per life and the countdown.
    Node& lives = bar.AddChild("livesBar");
    Layout(lives, {0, 1}, {0, 1}, {48, -56}, {600, 190});
    Node& plate = lives.AddChild("Plate");
    plate.Transform().StretchToParent();
    Image& plateImage = AddImage(plate, art.livesPlate, Ink.WithAlpha(0.3f));
    Slice(plateImage, 62, 0, 62, 0);
    std::vector<Image*> icons;
    for (int i = 0; i < MaxLivesIcons; ++i) {
        Node& icon = lives.AddChild("Live" + std::to_string(i + 1));
        Layout(icon, {0, 1}, {0.5f, 0.5f}, {92.0f + i * 104.0f, -62}, {84, 84});
        icons.push_back(&AddImage(icon, art.heartFull, Coral));
    }
    Node& timer = lives.AddChild("timer");
    Layout(timer, {0.5f, 0}, {0.5f, 0}, {0, 22}, {540, 64});
    Text& timerText = AddLabel(timer, std::string(LivesBar::FullLivesText), 46, Ink);
    LivesBar& livesBar = lives.AddComponent<LivesBar>(std::move(icons), art.heartFull,
                                                      art.heartEmpty, timerText, LivesPulseSeconds);
    chrome.parts.livesBar = &livesBar;
    chrome.parts.imagesInvert.push_back(&plateImage);
    chrome.parts.texts.push_back(&timerText);

    Node& settings = bar.AddChild("settingsButton");
    Layout(settings, {1, 1}, {1, 1}, {-48, -56}, {176, 186});
    chrome.parts.settingsButton = &AddSlabButton(settings, art, art.gear, Sky, "", 104);
    return bar;
}

void BuildPlayButton(const LobbyArt& art, Chrome& chrome) {
    Node& play = chrome.safe->AddChild("playGameButton");
    Layout(play, {0.5f, 0}, {0.5f, 0}, {0, 170}, {620, 210});
    chrome.parts.playGameButton = &AddSlabButton(play, art, art.play, Mint, "PLAY", 110);
}

Chrome BuildChrome(Node& parent, const LobbyArt& art, const char* name) {
    Chrome chrome;
    Node& root = parent.AddChild(name);
    root.Transform().StretchToParent();
    chrome.root = &root;
    Node& content = root.AddChild("content");
    content.Transform().StretchToParent();
    content.AddComponent<ScreenFade>(content.AddComponent<Engine::UI::CanvasGroup>());
    chrome.content = &content;
    Node& background = content.AddChild("background");
    background.Transform().StretchToParent();
    // The mode colour, which also catches taps that land between the buttons, so nothing
    // under the lobby reacts to them; a sparse wallpaper over it in the opposite colour.
    chrome.parts.background = &AddImage(background, nullptr, Color::White(), true);
    Node& wallpaper = background.AddChild("wallpaper");
    wallpaper.Transform().StretchToParent();
    // Where the pieces lie, as shares of the screen, and how large they are (units).
    struct Piece {
        float x, y, size;
        bool magnifier;
    };
    constexpr Piece Pieces[] = {
        {0.16f, 0.66f, 180, true}, {0.82f, 0.46f, 150, true}, {0.28f, 0.2f, 140, true},
        {0.74f, 0.92f, 120, true}, {0.55f, 0.82f, 60, false}, {0.1f, 0.55f, 44, false},
        {0.9f, 0.62f, 52, false},  {0.62f, 0.34f, 40, false}, {0.16f, 0.1f, 56, false},
        {0.86f, 0.07f, 44, false}, {0.44f, 0.58f, 32, false}, {0.36f, 0.95f, 40, false},
    };
    for (const Piece& piece : Pieces) {
        Node& node = wallpaper.AddChild(piece.magnifier ? "Magnifier" : "Twinkle");
        Layout(node, {piece.x, piece.y}, {0.5f, 0.5f}, {0, 0}, {piece.size, piece.size});
        chrome.parts.imagesInvert.push_back(
            &AddImage(node, piece.magnifier ? art.wallpaperMagnifier : art.wallpaperTwinkle,
                      Color::White().WithAlpha(0.09f)));
    }
    return chrome;
}

LobbyWindow& FinishLobby(Chrome& chrome, const LobbyTemplateServices& services) {
    LobbyWindow& window =
        chrome.root->AddComponent<LobbyWindow>(std::move(chrome.parts), services.screens);
    window.SetContent(chrome.content);
    window.SetNeedCache(true);
    window.SetCameraCanvas(false);
    return window;
}

}  // namespace

LobbyArt LobbyArt::Load(Engine::Resources& resources) {
    auto load = [&resources](const char* name) {
        return resources.LoadPicture(std::string("UI/") + name + "@2x");
    };
    LobbyArt art;
    art.wallpaperMagnifier = load("wallpaper_magnifier");
    art.wallpaperTwinkle = load("wallpaper_twinkle");
    art.button = load("button");
    art.roundButton = load("button_round");
    art.livesPlate = load("lives_plate");
    art.heartFull = load("heart_full");
    art.heartEmpty = load("heart_empty");
    art.gear = load("gear");
    art.play = load("play");
    art.likeHeart = load("like_heart");
    art.likeHeartLiked = load("like_heart_liked");
    art.medal = load("level_medal");
    art.white = load("white");
    art.lock = load("lock");
    art.mapSlot = load("map_slot");
    art.mapSlotDone = load("map_slot_done");
    art.mapMarker = load("map_marker");
    art.mapPathDot = load("map_path_dot");
    return art;
}

LobbyWindow& BuildLobbyWindow(Node& parent, const LobbyArt& art,
                              const LobbyTemplateServices& services) {
    Chrome chrome = BuildChrome(parent, art, "LobbyWindow");
    Node& content = *chrome.content;
    BuildTopBar(content, art, chrome);

    // The level medal in the middle, a little above the centre.
    Node& medal = content.AddChild("Medal");
    Layout(medal, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 170}, {720, 720});
    AddImage(medal, art.medal, Color::White());
    Node& caption = medal.AddChild("LevelCaption");
    Layout(caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 118}, {400, 70});
    AddLabel(caption, "LEVEL", 54, Ink);
    Node& number = medal.AddChild("levelNum");
    Layout(number, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {440, 200});
    chrome.parts.levelNum = &AddLabel(number, "1", 160, Ink);

    // The like counter under the medal.
    Node& like = content.AddChild("likeButton");
    Layout(like, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -330}, {420, 140});
    Image& likeHit = AddImage(like, nullptr, Color::Clear(), true);
    (void)likeHit;
    like.AddComponent<Engine::UI::Button>();
    Node& heart = like.AddChild("heartImage");
    Layout(heart, {0, 0.5f}, {0, 0.5f}, {20, 0}, {130, 130});
    Image& heartImage = AddImage(heart, art.likeHeart, Color::White());
    Node& count = like.AddChild("likes");
    Layout(count, {0, 0.5f}, {0, 0.5f}, {165, 0}, {250, 90});
    Text& likes = AddLabel(count, "", 64, Ink);
    likes.SetAlignment(Engine::UI::TextAlignment::Left);
    like.AddComponent<LikeButton>(heartImage, art.likeHeartLiked, likes, services.random);
    chrome.parts.texts.push_back(&likes);

    BuildPlayButton(art, chrome);
    return FinishLobby(chrome, services);
}

Vector2 MapSize() {
    return {1080,
            MapBottomMargin + MapTopMargin + SlotSpacing * (Windows::ScrollWindow::SlotCount - 1)};
}

Vector2 MapSlotPosition(int slot) {
    const Vector2 size = MapSize();
    // A road that swings from side to side as it climbs.
    const float x = 290.0f * std::sin(static_cast<float>(slot) * 0.9f);
    const float y = -size.y / 2 + MapBottomMargin + SlotSpacing * static_cast<float>(slot);
    return {x, y};
}

LobbyWindow& BuildMapLobbyWindow(Node& parent, const LobbyArt& art,
                                 const LobbyTemplateServices& services) {
    Chrome chrome = BuildChrome(parent, art, "LobbyWindow");
    Node& content = *chrome.content;

    // The scrolled map between the bars, clipped at them; a drag anywhere on it scrolls.
    Node& scrollNode = SafePanel(content, chrome).AddChild("Scroll");
    scrollNode.Transform().StretchToParent();
    scrollNode.Transform().SetAnchoredPosition({0, (MapViewBottom - MapViewTop) / 2});
    scrollNode.Transform().SetSizeDelta({0, -(MapViewBottom + MapViewTop)});
    AddImage(scrollNode, nullptr, Color::Clear(), true);
    scrollNode.AddComponent<Engine::UI::RectMask>();
    Engine::UI::ScrollView& scroll = scrollNode.AddComponent<Engine::UI::ScrollView>();
    Node& mapContent = scrollNode.AddChild("Content");
    Layout(mapContent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, MapSize());
    scroll.SetContent(&mapContent.Transform());
    Node& map = mapContent.AddChild("Map");
    Layout(map, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, MapSize());
    auto& observe = mapContent.AddComponent<Core::UI::ObserveChildTransform>(map.Transform());
    MapEdgeFade& fade = scrollNode.AddComponent<MapEdgeFade>(MapFadeBand);
    auto fades = [&fade](Node& node) { fade.Add(node.AddComponent<Engine::UI::CanvasGroup>()); };

    // The road: dots along a smooth curve through the slots, kept clear of the stones.
    Node& path = map.AddChild("Path");
    path.Transform().StretchToParent();
    const int slots = Windows::ScrollWindow::SlotCount;
    auto point = [](int i) {
        return MapSlotPosition(std::clamp(i, 0, Windows::ScrollWindow::SlotCount - 1));
    };
    for (int i = 0; i + 1 < slots; ++i) {
        const Vector2 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        constexpr int Steps = 8;
        for (int k = 1; k < Steps; ++k) {
            const float t = static_cast<float>(k) / Steps;
            const float t2 = t * t, t3 = t2 * t;
            // Catmull-Rom through the slot centres.
            auto along = [&](float a, float b, float c, float d) {
                return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                               (-a + 3 * b - 3 * c + d) * t3);
            };
            const Vector2 at{along(p0.x, p1.x, p2.x, p3.x), along(p0.y, p1.y, p2.y, p3.y)};
            auto clear = [&at](Vector2 slot) {
                const float dx = at.x - slot.x, dy = at.y - slot.y;
                return dx * dx + dy * dy > (SlotSize * 0.62f) * (SlotSize * 0.62f);
            };
            if (!clear(p1) || !clear(p2)) continue;  // the stones cover the road's ends
            Node& dot = path.AddChild("Dot");
            Layout(dot, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {30, 30});
            AddImage(dot, art.mapPathDot, Color::White());
            fades(dot);
        }
    }

    // Stones not reached yet, under the slots that cover them once reached.
    Node& locked = map.AddChild("Locked");
    locked.Transform().StretchToParent();
    std::vector<Engine::UI::RectTransform*> lockedTransforms;
    for (int i = 0; i < slots; ++i) {
        Node& stone = locked.AddChild("Locked" + std::to_string(i + 1));
        Layout(stone, {0.5f, 0.5f}, {0.5f, 0.5f}, MapSlotPosition(i), {SlotSize, SlotSize});
        AddImage(stone, art.mapSlot, Color{0.8f, 0.8f, 0.84f, 1}, true);
        fades(stone);
        lockedTransforms.push_back(&stone.Transform());
        Node& lockIcon = stone.AddChild("Lock");
        Layout(lockIcon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 8}, {64, 64});
        AddImage(lockIcon, art.lock, Ink.WithAlpha(0.55f));
        // A tap on a level not reached yet answers: the stone gives under the finger, the
        // lock jumps and the wrong-tap sound plays.
        auto& button = stone.AddComponent<Engine::UI::Button>();
        auto jump = std::make_shared<Engine::UI::Tween>();
        button.Clicked.Add([&lockIcon, jump] {
            jump->Kill();
            lockIcon.Transform().SetLocalScale({1, 1, 1});
            *jump = Engine::UI::Tweens::Scale(lockIcon.Transform(), LockJumpScale, LockJumpSeconds)
                        .SetLoops(2, Engine::UI::LoopType::Yoyo);
            if (Audio* audio = Audio::Instance()) audio->PlaySound(Audio::Track::WrongTap);
        });
    }

    // The slots: a stone with the level's number; the first child dresses a level already
    // played (hidden on the current one, which the marker stands on).
    Node& levels = map.AddChild("Levels");
    levels.Transform().StretchToParent();
    std::vector<Engine::UI::RectTransform*> slotTransforms;
    std::vector<Node*> slotNodes;
    for (int i = 0; i < slots; ++i) {
        Node& slot = levels.AddChild("Level" + std::to_string(i + 1));
        Layout(slot, {0.5f, 0.5f}, {0.5f, 0.5f}, MapSlotPosition(i), {SlotSize, SlotSize});
        AddImage(slot, art.mapSlot, Color::White(), true);
        fades(slot);
        slot.AddComponent<Engine::UI::Button>();
        Node& done = slot.AddChild("Done");
        done.Transform().StretchToParent();
        AddImage(done, art.mapSlotDone, Color::White());
        Node& number = slot.AddChild("Number");
        Layout(number, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 8}, {SlotSize, 90});
        AddLabel(number, std::to_string(i + 1), 64, Ink);
        slot.SetActive(false);
        slotTransforms.push_back(&slot.Transform());
        slotNodes.push_back(&slot);
    }
    Node& marker = map.AddChild("Button");
    // The pin stands on the stone's top edge, so the stone's number stays readable.
    Layout(marker, {0.5f, 0.5f}, {0.5f, MarkerPivotY}, {0, 0}, {MarkerWidth, MarkerHeight});
    AddImage(marker, art.mapMarker, Color::White());
    fades(marker);

    BuildTopBar(content, art, chrome);
    BuildPlayButton(art, chrome);
    LobbyWindow& window = FinishLobby(chrome, services);

    Windows::ScrollWindow::Parts mapParts;
    mapParts.scroll = &scroll;
    mapParts.content = &mapContent.Transform();
    mapParts.observe = &observe;
    mapParts.button = &marker.Transform();
    mapParts.levels = std::move(slotTransforms);
    mapParts.locked = std::move(lockedTransforms);
    // The current stone stays where the fade leaves it whole, its pin included, and high
    // enough that the stone of the level before it still shows, half faded at most.
    mapParts.clearanceBelow = SlotSpacing + SlotSize / 2 + MapFadeBand / 2;
    mapParts.clearanceAbove = MapFadeBand + MarkerReach + 12;
    scrollNode.AddComponent<Windows::ScrollWindow>(window, std::move(mapParts), services.store,
                                                   services.restartScene);
    for (int i = 0; i < slots; ++i) {
        Node& slot = *slotNodes[static_cast<std::size_t>(i)];
        slot.AddComponent<ScrollLevelButton>(window, *slot.GetComponent<Engine::UI::Button>(), i);
    }
    return window;
}

}  // namespace GameScripts::UI
