/*
 * Keeps the list of playing tweens and advances them by the frame's delta time. Attach hooks
 * Update to the loop, and Update gives each tween its next time through Goto. Tweens end by a
 * change of state, and Update takes them off the list after its pass, so callbacks can create or
 * kill tweens while the list is being walked. Steps of a sequence are skipped and dropped, since
 * their sequence holds and moves them.
 */
#include "engine/ui/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/ui/Node.h"
#include "engine/ui/TweenCore.h"

namespace Engine::UI {

namespace {

TweenRunner* g_current = nullptr;

// Compares the owners rather than the pointers, which works even when a token has expired.
bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

TweenRunner::TweenRunner() = default;

TweenRunner::~TweenRunner() {
    // The loop's callback captures this, so it must be removed before the runner goes away.
    Detach();
    if (g_current == this) g_current = nullptr;
}

TweenRunner* TweenRunner::Current() {
    return g_current;
}

void TweenRunner::SetCurrent(TweenRunner* runner) {
    g_current = runner;
}

void TweenRunner::Attach(FrameLoop& loop) {
    Detach();
    _loop = &loop;
    _token = loop.Tweens.Add([this](float dt) { Update(dt); });
}

void TweenRunner::Detach() {
    if (!_loop) return;
    _loop->Tweens.Remove(_token);
    _loop = nullptr;
}

// Tweens made during Update wait in _added, so the list being walked does not grow and they do not
// get the current delta.
void TweenRunner::Add(std::shared_ptr<TweenCore> tween) {
    (_updating ? _added : _tweens).push_back(std::move(tween));
}

void TweenRunner::Update(float deltaTime) {
    _updating = true;
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        TweenCore& t = *_tweens[i];
        if (t.state != TweenCore::State::Playing || t.nested) continue;
        if (!t.LinkAlive()) {
            t.state = TweenCore::State::Killed;
            continue;
        }
        float next = t.position + deltaTime;
        if (t.Endless() && t.duration > 0) {
            // Keep the clock small (and the yoyo parity) over hours of play.
            const float period = t.duration * (t.loopType == LoopType::Yoyo ? 2.0f : 1.0f);
            // Whole periods are removed, so the phase is unchanged: a 0.5 second yoyo has period
            // 1, and 1024.25 seconds after the delay become 0.25.
            if (next - t.delay > period * 1024) next -= period * 1024;
        }
        t.Goto(next);
        if (t.state == TweenCore::State::Playing && !t.Endless() &&
            t.position >= t.FullDuration()) {
            t.state = TweenCore::State::Completed;
        }
    }
    _updating = false;
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) {
        return t->state != TweenCore::State::Playing || t->nested;
    });
    for (auto& t : _added) {
        if (t->state == TweenCore::State::Playing && !t->nested) _tweens.push_back(std::move(t));
    }
    _added.clear();
}

int TweenRunner::Kill(const Node& node, bool complete) {
    const std::weak_ptr<const void> token = node.LifeToken();
    int count = 0;
    for (auto* list : {&_tweens, &_added}) {
        // Copy: completion callbacks may make new tweens.
        const auto tweens = *list;
        for (const auto& t : tweens) {
            if (t->state != TweenCore::State::Playing || t->nested || !t->linked) continue;
            if (!SameOwner(t->link, token)) continue;
            ++count;
            if (complete) {
                Tween(t).Complete();
            } else {
                t->state = TweenCore::State::Killed;
            }
        }
    }
    return count;
}

void TweenRunner::KillAll() {
    for (auto& t : _tweens) t->state = TweenCore::State::Killed;
    for (auto& t : _added) t->state = TweenCore::State::Killed;
    // Update may be in the middle of a tween, and clearing would destroy it; the changed states
    // make Update drop them after its pass.
    if (!_updating) {
        _tweens.clear();
        _added.clear();
    }
}

std::size_t TweenRunner::ActiveCount() const {
    auto playing = [](const std::shared_ptr<TweenCore>& t) {
        return t->state == TweenCore::State::Playing && !t->nested;
    };
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), playing) +
                                    std::count_if(_added.begin(), _added.end(), playing));
}

}  // namespace Engine::UI
