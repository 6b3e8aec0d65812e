/*
 * Builds the puzzle board's node trees in code and wires their components together. BuildLevelView
 * makes two zoomable pictures, fills both with markers, joins the markers into pairs by index and
 * gives pictures and pairs to one LevelView; the hints get their component last because it needs
 * that finished view. BoardArt holds the shared pictures and is loaded before any builder runs.
 * BuildErrorAnimator is a separate step that also needs the LevelView.
 */
#include "game/levels/BoardTemplates.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "game/ErrorAnimator.h"
#include "game/levels/Different.h"
#include "game/levels/Hint.h"
#include "game/levels/ZoomableImage.h"

namespace GameScripts::Levels {

using Engine::UI::Color;
using Engine::UI::Image;
using Engine::UI::Node;
using Engine::UI::Vector2;

namespace {

// A picture that only decorates: drawn, never hit.
Image& AddDecoration(Node& node, const std::shared_ptr<Engine::Picture>& picture, Color color) {
    Image& image = node.AddComponent<Image>();
    image.SetPicture(picture);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// Anchored at the content's top-left, like the markers.
void AnchorTopLeft(Engine::UI::RectTransform& transform, Vector2 pivot) {
    transform.SetAnchors({0, 1}, {0, 1});
    transform.SetPivot(pivot);
}

}  // namespace

BoardArt BoardArt::Load(Engine::Resources& resources) {
    // Wraps a bare name into the resource name: "wave_back" is asked for as "UI/wave_back@2x".
    auto load = [&resources](const char* name) {
        return resources.LoadPicture(std::string("UI/") + name + "@2x");
    };
    BoardArt art;
    art.framePlaying = load("diff_frame_playing");
    art.frameWon = load("diff_frame_won");
    art.frameGlow = load("diff_frame_glow");
    art.frameShine = load("diff_frame_shine");
    art.hintHighlight = load("hint_highlight");
    art.waveBack = load("wave_back");
    art.waveFront = load("wave_front");
    art.wrongFrame = load("wrong_frame");
    return art;
}

// Builds one marker under a picture's content. Only anchors and pivot are set on the marker; its
// position and size are left open, and the parts inside stretch with it, so resizing the marker
// resizes them all. The parts are added from back to front: glow, frame, shine.
Different& BuildDifferent(Node& content, const BoardArt& art, float duration,
                          const std::string& name) {
    Node& marker = content.AddChild(name);
    AnchorTopLeft(marker.Transform(), {0, 1});
    // The hit area: a graphic nobody sees.
    Image& hitArea = marker.AddComponent<Image>();
    // Unlike the decorations, this image does not have its raycast target switched off; doing so
    // would leave the marker with nothing to hit.
    hitArea.SetColor(Color::Clear());

    Node& panel = marker.AddChild("FramePanel");
    panel.Transform().StretchToParent();
    Node& glow = panel.AddChild("OutFrame");
    glow.Transform().StretchToParent();
    // On a stretched node this adds to the parent's size: a marker of 100 by 60 gets a glow of 136
    // by 96.
    glow.Transform().SetSizeDelta({36, 36});  // the glow spills past the border
    Image& outFrame = AddDecoration(glow, art.frameGlow, Color::Clear());
    // At the scale of a quarter set below, the 144 pixel borders take up 36 units.
    outFrame.SetBorder(144, 144, 144, 144);  // sliced like the frame, so it hugs wide ones
    outFrame.SetBorderScale(0.25f);
    Node& frameNode = panel.AddChild("Frame");
    frameNode.Transform().StretchToParent();
    // Without the frame picture the marker is a translucent green box, so differences still show;
    // the slicing below is then skipped, as there is no picture to slice.
    Image& frame =
        AddDecoration(frameNode, art.framePlaying,
                      art.framePlaying ? Color::White() : Color{0.2f, 0.85f, 0.3f, 0.5f});
    if (art.framePlaying) {
        // The 2x frame's corners, drawn at a quarter: a ring about 6 units thick that still
        // reads as a frame round the smallest difference.
        frame.SetBorder(80, 80, 80, 80);
        frame.SetBorderScale(0.25f);
    }
    Node& shineNode = panel.AddChild("Shine");
    shineNode.Transform().StretchToParent();
    Image& shine = AddDecoration(shineNode, art.frameShine, Color::Clear());

    // The won picture is passed before the playing one, the reverse of the order in which Load
    // fills them.
    return marker.AddComponent<Different>(panel, frame, outFrame, shine, art.frameWon,
                                          art.framePlaying, duration);
}

// Builds a fixed window that clips and a content node that moves inside it. Markers and hint are
// children of the content, so they follow the picture as it is moved or zoomed. The picture itself
// is not set here.
ZoomableImage& BuildZoomableImage(Node& board, const BoardArt& art, const BoardSettings& settings,
                                  const std::string& name) {
    Node& view = board.AddChild(name);
    Engine::UI::CanvasGroup& group = view.AddComponent<Engine::UI::CanvasGroup>();
    view.AddComponent<Engine::UI::RectMask>();

    Node& content = view.AddChild("Content");
    content.Transform().SetPivot({0.5f, 0.5f});
    Image& picture = content.AddComponent<Image>();
    picture.SetColor(Color::White());

    Node& mask = content.AddChild("Hint");
    // The pivot is the centre, so a position given to the hint places its middle, while a marker's
    // position places its top-left corner.
    AnchorTopLeft(mask.Transform(), {0.5f, 0.5f});
    mask.Transform().SetSizeDelta({settings.hintSize, settings.hintSize});
    Node& highlight = mask.AddChild("Frame");
    highlight.Transform().StretchToParent();
    AddDecoration(highlight, art.hintHighlight,
                  art.hintHighlight ? Color::White() : Color{1, 0.85f, 0.2f, 0.6f});

    return view.AddComponent<ZoomableImage>(group, content.Transform(), mask.Transform());
}

LevelView& BuildLevelView(Node& parent, const BoardArt& art, Engine::IKeyValueStore& store,
                          const BoardSettings& settings) {
    Node& board = parent.AddChild("LevelView");
    board.Transform().StretchToParent();

    ZoomableImage& top = BuildZoomableImage(board, art, settings, "TopImage");
    ZoomableImage& bottom = BuildZoomableImage(board, art, settings, "BottomImage");

    std::vector<MatchPair> pairs;
    pairs.reserve(static_cast<std::size_t>(settings.pairCount));
    for (int i = 0; i < settings.pairCount; ++i) {
        // Both halves of a pair share a name, such as "Different0", one under each picture.
        const std::string name = "Different" + std::to_string(i);
        Different& first =
            BuildDifferent(top.Content().GetNode(), art, settings.markerDuration, name);
        Different& second =
            BuildDifferent(bottom.Content().GetNode(), art, settings.markerDuration, name);
        pairs.emplace_back(first, second);
    }

    // The bottom picture goes first. Both arguments have the same type, so swapping them would
    // compile unnoticed.
    LevelView& view =
        board.AddComponent<LevelView>(bottom, top, std::move(pairs), store, settings.padding);

    // The hint objects go above the markers and start hidden.
    for (ZoomableImage* image : {&top, &bottom}) {
        // The lookups by name rely on the "Hint" and "Frame" nodes made in BuildZoomableImage;
        // rename them in both places.
        Node& mask = *image->Content().GetNode().Find("Hint");
        // The hint node was created before any marker, so without this move the markers would
        // cover it.
        mask.SetAsLastSibling();
        mask.AddComponent<Hint>(view, *mask.Find("Frame")->GetComponent<Image>(),
                                settings.hintDuration);
        mask.SetActive(false);
    }
    return view;
}

ErrorAnimator& BuildErrorAnimator(Node& parent, const BoardArt& art, Engine::UI::CanvasGroup& timer,
                                  LevelView& levelView, float duration) {
    Node& effect = parent.AddChild("ErrorAnimator");
    effect.Transform().SetSizeDelta({0, 0});
    // Each part starts fully clear and takes no taps, so the effect is invisible until its colours
    // are changed. The order of the calls below is the order of the siblings.
    auto wave = [&](const char* name, const std::shared_ptr<Engine::Picture>& picture,
                    float size) -> Image& {
        Node& node = effect.AddChild(name);
        node.Transform().SetSizeDelta({size, size});
        return AddDecoration(node, picture, Color::Clear());
    };
    Image& back = wave("BackWave", art.waveBack, 260);
    Image& front = wave("FrontWave", art.waveFront, 200);
    Image& frame = wave("Frame", art.wrongFrame, 120);
    if (art.wrongFrame) frame.SetBorder(64, 64, 64, 64);
    return effect.AddComponent<GameScripts::ErrorAnimator>(timer, levelView, back, front, frame,
                                                           duration);
}

}  // namespace GameScripts::Levels
