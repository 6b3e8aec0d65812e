#pragma once

// The puzzle board: two zoomable pictures stacked one above the other, and one pair of
// difference markers per difference laid out on both.
//
// The board keeps the pictures in step (a pan or pinch on one is copied onto the other with
// the setters that raise nothing, and the partner takes no input while one picture is touched),
// turns a tap on a marker of a difference not found before into DifferentClicked, forwards taps
// on wrong places while subscribed, shows hints, reveals the solution, and runs the short
// zoom-out that closes a level or accompanies a hint.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Event.h"
#include "engine/core/IKeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Task.h"
#include "engine/ui/Component.h"
#include "engine/ui/Vector2.h"
#include "game/levels/ILevelView.h"
#include "game/levels/MatchPair.h"

namespace GameScripts::Levels {

class Different;
class Level;
class ZoomableImage;

class LevelView final : public Engine::UI::Component, public ILevelView {
public:
    using Vector2 = Engine::UI::Vector2;
    using Frame = std::array<int, 4>;  // x, y, width, height; source pixels, y down

    // Layout margins around and between the pictures, in board units.
    struct Padding {
        float TopOffset;
        float LeftOffset;
        float RightOffset;
        float BottomOffset;
        float OffsetBetweenImages;

        Padding() : Padding(30, 30, 30, 30, 30) {}
        Padding(float top, float left, float right, float bottom, float between)
            : TopOffset(top),
              LeftOffset(left),
              RightOffset(right),
              BottomOffset(bottom),
              OffsetBetweenImages(between) {}
    };

    // Sits on the board node. `pairs` are the board's pairs in frame order, first markers on
    // the top picture. The hint count is kept in `store`.
    LevelView(Engine::UI::Node& node, ZoomableImage& bottomImage, ZoomableImage& topImage,
              std::vector<MatchPair> pairs, Engine::IKeyValueStore& store,
              Padding padding = Padding());
    ~LevelView() override;

    // Events (from ILevelView): WrongPlaceClicked, a tap on a wrong place with its screen
    // position in pixels, raised only while subscribed; DifferentClicked, a difference not
    // found before has just been found.

    // Loads a level's pictures and frames: both pictures back to zoom 1 at the centre, every
    // marker placed and unfound. Lays the board out first if that has not happened yet.
    void Initialize(const Level& level);
    void Initialize(std::shared_ptr<Engine::Picture> topImage,
                    std::shared_ptr<Engine::Picture> bottomImage, std::span<const Frame> frames,
                    std::string_view levelId);

    // Starts or stops forwarding the pictures' wrong-place taps; starting again while on
    // changes nothing.
    void ForwardWrongPlaces(bool forward);

    // Highlights the first unfound difference on both pictures, zooms out and uses up one hint
    // from the stored count. Nothing while a hint is already shown.
    void HintUsed();
    // Removes a shown hint.
    void HideHint();
    // Marks every difference not found yet as found, without a sound or DifferentClicked.
    void ShowSolution() override;
    // Starts the zoom-out; the task completes one frame after the zoom reaches 1.
    Engine::Task<> SetupZoom();
    // The zoom-out, then the won look on every marker.
    void Win();

    // Computes the size of both pictures from the board's size, once.
    void Layout();

    bool ActiveHint() const { return _activeHint; }
    const std::vector<MatchPair>& DifferentPairs() const { return _differentPairs; }
    ZoomableImage& TopImage() const { return _topImage; }
    ZoomableImage& BottomImage() const { return _bottomImage; }
    const Padding& PaddingSettings() const { return _paddingSettings; }
    void SetPreferedImageSize(float width, float height) {
        _preferedImageWidth = width, _preferedImageHeight = height;
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Wire(ZoomableImage& image, ZoomableImage& partner);
    void OnImageDifferentClicked(Different& different);
    void OnImageWrongPlaceClicked(Vector2 screenPosition);
    Engine::Task<> ZoomOut(std::function<void()> onComplete);
    static void SetInUse(MatchPair& pair, bool inUse);
    static void SetSpare(MatchPair& pair);
    // The pairs the current level placed, in frame order; the rest are spare.
    std::span<MatchPair> PairsInUse();

    std::vector<MatchPair> _differentPairs;
    ZoomableImage& _bottomImage;
    ZoomableImage& _topImage;
    Padding _paddingSettings;
    float _preferedImageWidth = 1928;
    float _preferedImageHeight = 1066;
    bool _activeHint = false;

    Engine::IKeyValueStore& _store;
    std::size_t _pairsInUse = 0;
    bool _laidOut = false;
    Engine::Subscriptions _wrongPlaceTaps;
    // Cancels the running zoom-outs when the board goes away.
    Engine::CancellationTokenSource _routines;
};

}  // namespace GameScripts::Levels
