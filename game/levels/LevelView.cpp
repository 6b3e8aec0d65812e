/*
 * Keeps the two pictures of the board showing the same part at the same zoom, and turns taps on
 * them into finds and wrong places for the level. Layout sizes the pictures once, then Initialize
 * fills them and spreads the level's frames over the marker pairs. A tapped marker is traced to
 * its pair, which is marked found before DifferentClicked is raised. Hints, the solution and the
 * won look work on the pairs in use, and the zoom-outs run as frame-by-frame routines that end
 * with the board.
 */
#include "game/levels/LevelView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio.h"
#include "game/PlayerPreferences.h"
#include "game/levels/BoardGeometry.h"
#include "game/levels/Different.h"
#include "game/levels/Level.h"
#include "game/levels/ZoomableImage.h"

namespace GameScripts::Levels {

LevelView::LevelView(Engine::UI::Node& node, ZoomableImage& bottomImage, ZoomableImage& topImage,
                     std::vector<MatchPair> pairs, Engine::IKeyValueStore& store, Padding padding)
    : Component(node),
      _differentPairs(std::move(pairs)),
      _bottomImage(bottomImage),
      _topImage(topImage),
      _paddingSettings(padding),
      _store(store) {
    // The copies go through setters that raise nothing, and a touched picture's partner takes
    // no input, so the two pictures can never echo each other.
    Wire(_bottomImage, _topImage);
    Wire(_topImage, _bottomImage);
    // Until Initialize has dealt out frames, every pair counts as in use.
    _pairsInUse = _differentPairs.size();
}

LevelView::~LevelView() {
    // A zoom-out still under way uses this object and its pictures, so it is cancelled here as
    // well as in OnDestroy.
    _routines.Cancel();
}

// Links one direction only, which is why the constructor calls it twice with the roles swapped.
void LevelView::Wire(ZoomableImage& image, ZoomableImage& partner) {
    Engine::Subscriptions& life = ForLife();
    life.On(image.PositionChanged,
            [&partner](Vector2 position) { partner.SetPositionWithoutNotification(position); });
    life.On(image.DifferentClicked, this, &LevelView::OnImageDifferentClicked);
    life.On(image.ZoomChanged,
            [&partner](float zoom) { partner.SetZoomWithoutNotification(zoom); });
    life.On(image.ImagePointerDown, [&partner] { partner.SetInteractableImage(false); });
    life.On(image.ImagePointerUp, [&partner] { partner.SetInteractableImage(true); });
}

void LevelView::Start() {
    Layout();
}

void LevelView::OnDestroy() {
    _routines.Cancel();
}

void LevelView::Layout() {
    // Runs once, from Start or from the first Initialize, whichever comes first. A later change of
    // the board's size is not followed.
    if (_laidOut) return;
    _laidOut = true;

    Engine::UI::RectTransform& board = Transform();
    board.SetPivot({0.5f, 0.5f});
    const Vector2 boardSize = board.Size();

    const PictureMargins margins{_paddingSettings.TopOffset, _paddingSettings.LeftOffset,
                                 _paddingSettings.RightOffset, _paddingSettings.BottomOffset,
                                 _paddingSettings.OffsetBetweenImages};
    const Vector2 size =
        ComputePictureSize(boardSize, margins, _preferedImageWidth, _preferedImageHeight);
    const float halfGap = _paddingSettings.OffsetBetweenImages * 0.5f;

    Engine::UI::RectTransform& top = _topImage.Transform();
    top.SetSizeDelta(size);
    // The top picture hangs on its bottom edge and the bottom one on its top edge, each moved half
    // the gap away from its anchor. A gap of 20 puts those edges at +10 and -10, whatever the
    // picture size.
    top.SetPivot({0.5f, 0.0f});
    top.SetAnchoredPosition({0, halfGap});
    // The content gets the picture's own size, so zoom 1 means that it exactly fills the view.
    _topImage.Content().SetSizeDelta(size);

    Engine::UI::RectTransform& bottom = _bottomImage.Transform();
    bottom.SetSizeDelta(size);
    bottom.SetPivot({0.5f, 1.0f});
    bottom.SetAnchoredPosition({0, -halfGap});
    _bottomImage.Content().SetSizeDelta(size);

    // The pictures have changed size under their content: settle both at zoom 1.
    _bottomImage.SetZoomWithoutNotification(_bottomImage.Zoom());
    _topImage.SetZoomWithoutNotification(_topImage.Zoom());
}

void LevelView::Initialize(const Level& level) {
    Initialize(level.TopImage(), level.BottomImage(), level.Frames(), level.LevelId());
}

void LevelView::Initialize(std::shared_ptr<Engine::Picture> topImage,
                           std::shared_ptr<Engine::Picture> bottomImage,
                           std::span<const Frame> frames, std::string_view levelId) {
    // The marker scale below is taken from the bottom picture's laid-out size, so the layout has
    // to be done by now.
    Layout();

    // A missing picture counts as width 0, which the check below catches before the width is used
    // as a divisor.
    const int pictureWidth = bottomImage ? bottomImage->Width() : 0;
    for (auto [image, picture] : {std::pair{&_bottomImage, bottomImage}, {&_topImage, topImage}}) {
        image->SetImage(std::move(picture));
        image->SetZoomWithoutNotification(1);
        image->Content().SetAnchoredPosition({0, 0});
    }

    if (pictureWidth <= 0) {
        Engine::Log::Error(
            "Level '{}': its bottom picture is missing or has no width; "
            "its differences cannot be placed",
            levelId);
        for (MatchPair& pair : _differentPairs) SetSpare(pair);
        // With no pair in use, a hint request only logs a warning, and the solution and the won
        // look touch no marker.
        _pairsInUse = 0;
        return;
    }
    if (frames.size() < _differentPairs.size()) {
        Engine::Log::Error(
            "Level '{}' lists {} differences but the board has {} pairs; "
            "the pairs without a frame stay empty",
            levelId, frames.size(), _differentPairs.size());
    }

    // Board units per pixel of the bottom picture: 1000 pixels shown 500 units wide give 0.5. The
    // same scale places the markers on both pictures.
    const float scale = _bottomImage.Transform().Size().x / static_cast<float>(pictureWidth);
    for (std::size_t i = 0; i < _differentPairs.size(); ++i) {
        MatchPair& pair = _differentPairs[i];
        // A pair becomes a spare when the frames have run out or when PlaceMarker gives no
        // rectangle.
        const auto rect = i < frames.size() ? PlaceMarker(frames[i], scale) : std::nullopt;
        if (rect) {
            SetInUse(pair, true);
            pair.Initialize(rect->position, rect->width, rect->height);
        } else {
            SetSpare(pair);
        }
    }
    // Frames are dealt out from the front: 3 frames on a board of 5 pairs give 3, and 7 frames
    // give 5.
    _pairsInUse = std::min(frames.size(), _differentPairs.size());
}

void LevelView::SetInUse(MatchPair& pair, bool inUse) {
    for (Different* marker : {pair.First(), pair.Second()}) {
        if (marker) marker->GetNode().SetActive(inUse);
    }
}

void LevelView::SetSpare(MatchPair& pair) {
    // A pair without a frame: hidden, so it takes no hits and draws nothing, and left out of
    // hints, the solution and the won look.
    pair.Initialize({}, 0, 0);
    SetInUse(pair, false);
}

std::span<MatchPair> LevelView::PairsInUse() {
    // Views the stored pairs without copying them, so marking one as found through the span
    // changes the board's own state.
    return std::span(_differentPairs).first(std::min(_pairsInUse, _differentPairs.size()));
}

void LevelView::ForwardWrongPlaces(bool forward) {
    if (!forward) {
        _wrongPlaceTaps.Clear();
        return;
    }
    // Asking twice must not subscribe twice, or one wrong tap would be reported, and penalised,
    // two times.
    if (!_wrongPlaceTaps.Empty()) return;
    _wrongPlaceTaps.On(_bottomImage.WrongPlaceClicked, this, &LevelView::OnImageWrongPlaceClicked);
    _wrongPlaceTaps.On(_topImage.WrongPlaceClicked, this, &LevelView::OnImageWrongPlaceClicked);
}

void LevelView::OnImageDifferentClicked(Different& different) {
    MatchPair* pair = nullptr;
    for (MatchPair& candidate : _differentPairs) {
        if (candidate.Contains(different)) {
            pair = &candidate;
            break;
        }
    }
    if (!pair) {
        Engine::Log::Warning("LevelView: a tapped marker belongs to no pair of this board");
        return;
    }
    // Both markers of a pair share this state, so tapping a found difference again, on either
    // picture, does nothing here.
    if (pair->IsClicked()) return;

    pair->DifferentClicked();
    // Any find ends the hint, not just the hinted one. The highlights hide themselves on
    // DifferentClicked, so only the flag is reset, before the event, so that a listener can
    // already ask for a new hint.
    _activeHint = false;
    if (Audio* audio = Audio::Instance()) audio->PlaySound(Audio::Track::SuccessTap);
    DifferentClicked.Raise();
}

void LevelView::OnImageWrongPlaceClicked(Vector2 screenPosition) {
    WrongPlaceClicked.Raise(screenPosition);
}

void LevelView::HintUsed() {
    // A request while a hint is showing costs nothing.
    if (_activeHint) return;

    MatchPair* pair = nullptr;
    for (MatchPair& candidate : PairsInUse()) {
        if (!candidate.IsClicked()) {
            pair = &candidate;
            break;
        }
    }
    if (!pair) {
        // Every difference is found: there is nothing to show, so no hint is used up.
        Engine::Log::Warning("LevelView: a hint was asked for with every difference found");
        return;
    }

    _activeHint = true;
    // Zooming out brings the hinted marker into view wherever the player had zoomed. It takes
    // several frames, and the lines below do not wait for it.
    Engine::Forget(ZoomOut({}), "the hint's zoom-out");
    // There is no lower limit here, so the caller has to know that a hint is left: a stored 0
    // would become -1.
    _store.SetInt(PlayerPreferences::HINTS_KEY, _store.GetInt(PlayerPreferences::HINTS_KEY, 0) - 1);
    // The first marker of a pair belongs to the top picture and the second to the bottom one.
    _topImage.Hint(*pair->First());
    _bottomImage.Hint(*pair->Second());
}

void LevelView::HideHint() {
    if (!_activeHint) return;
    _activeHint = false;
    _topImage.HideHint();
    _bottomImage.HideHint();
}

void LevelView::ShowSolution() {
    for (MatchPair& pair : PairsInUse()) {
        // Goes straight to the pair rather than through the tap handler, so no sound is played and
        // the level's count does not move.
        if (!pair.IsClicked()) pair.DifferentClicked();
    }
}

Engine::Task<> LevelView::SetupZoom() {
    return ZoomOut({});
}

void LevelView::Win() {
    // The pairs take their won look only after the last zoom step, when the whole picture is in
    // view.
    Engine::Forget(ZoomOut([this] {
                       for (MatchPair& pair : PairsInUse()) pair.Win();
                   }),
                   "the winning zoom-out");
}

// `onComplete` is taken by value because the coroutine outlives the call that started it; a
// reference to the caller's lambda would dangle after the first wait.
Engine::Task<> LevelView::ZoomOut(std::function<void()> onComplete) {
    const Engine::CancellationToken token = _routines.Token();
    // Read once, so that each step is worked out from the starting zoom: zoom 3 gives an excess of
    // 2. The top picture can speak for both because they copy each other's zoom.
    const float excess = _topImage.Zoom() - 1;
    for (int step = 0; step < ZoomOutSteps; ++step) {
        const float zoom = ZoomOutStep(excess, step);
        _bottomImage.SetZoomWithoutNotification(zoom);
        _topImage.SetZoomWithoutNotification(zoom);
        co_await Engine::NextFrame(token);
    }
    if (onComplete) onComplete();
}

}  // namespace GameScripts::Levels
