/*
 * Builds the splash screen's nodes: a full-screen backdrop, then a logo, two lines of text and a
 * pulsing loading label inside the safe area. The colours passed in serve twice, as first tints
 * and, stored in Parts, for the repaint when the window reads the dark-mode setting at opening.
 */
#include "game/ui/windows/SplashWindowTemplate.h"

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/ui/windows/SplashWindow.h"
#include "shell/ui/SafeArea.h"

namespace GameScripts::UI::Windows {

using Engine::UI::Node;

SplashWindow& BuildSplashWindow(Node& parent, const WindowArt& art, Engine::IKeyValueStore& store,
                                ModeColors colors) {
    Node& root = Stretch(parent, "SplashWindow");
    Node& content = Stretch(root, "content");
    SplashWindow::Parts parts;
    parts.store = &store;
    parts.colors = colors;
    // The backdrop covers the whole screen (taps do not reach anything below it) ...
    parts.background = &AddSprite(Stretch(content, "background"), art.white, colors.light, 0, true);
    // ... and what it shows stays clear of notches and bars.
    Node& safeArea = Stretch(content, "safeArea");
    safeArea.AddComponent<Core::UI::SafeArea>();

    // The logo spans y from -90 to 430 around the centre and the title below it -255 to -125,
    // leaving 35 between them.
    Node& logo = Place(safeArea, "logo", {0.5f, 0.5f}, {0, 170}, {520, 520});
    logo.Transform().SetPivot({0.5f, 0.5f});
    AddSprite(logo, art.splashLogo, Engine::UI::Color::White());

    Node& title = Place(safeArea, "title", {0.5f, 0.5f}, {0, -190}, {1000, 130});
    title.Transform().SetPivot({0.5f, 0.5f});
    parts.inked.push_back(&AddLabel(title, "Spot the Difference", 92, colors.dark));

    Node& tagline = Place(safeArea, "tagline", {0.5f, 0.5f}, {0, -290}, {1000, 80});
    tagline.Transform().SetPivot({0.5f, 0.5f});
    auto& taglineText = AddLabel(tagline, "Two pictures. Five differences.", 46, colors.dark);
    // SetColorMode carries each graphic's current alpha over to the new ink, so this 0.7 survives
    // the repaint.
    taglineText.SetAlpha(0.7f);
    parts.inked.push_back(&taglineText);

    // Anchored to the bottom edge, unlike the texts above, so it keeps its distance from there on
    // tall screens.
    Node& loading = Place(safeArea, "loading", {0.5f, 0}, {0, 170}, {600, 80});
    auto& loadingText = AddLabel(loading, "Loading...", 44, colors.dark);
    loadingText.SetAlpha(0.8f);
    parts.inked.push_back(&loadingText);
    // A slow pulse; it ends with the splash's nodes.
    Engine::UI::Tweens::Fade(loadingText, 0.3f, 0.8f).SetLoops(-1, Engine::UI::LoopType::Yoyo);

    auto& window = root.AddComponent<SplashWindow>(std::move(parts));
    window.SetContent(&content);
    window.SetNeedCache(false);
    return window;
}

Core::UI::WindowTemplate SplashWindowTemplate(const WindowArt& art, Engine::IKeyValueStore& store) {
    return Core::UI::WindowTemplate::Of<SplashWindow>(
        [&art, &store](Node& parent) -> SplashWindow& {
            // No colours are passed, so the default argument from the declaration applies.
            return BuildSplashWindow(parent, art, store);
        });
}

}  // namespace GameScripts::UI::Windows
