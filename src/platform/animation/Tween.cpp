/*
 * Each factory packs a tween into a state with two closures, one that reads the start value and
 * one that writes the value at a given progress. The tween system owns these states and steps them
 * once per frame at the tween stage. The start value is read when the delay ends, not at creation,
 * so a delayed tween begins from wherever its target is by then. Handles hold just an id and look
 * the state up on each call, so calls on an ended tween do nothing. Ending a tween only marks it
 * dead; the memory is released after the frame's walk, which lets callbacks add or kill tweens
 * freely.
 */
#include "platform/animation/Tween.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Drawable.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace hl {

// ---------------------------------------------------------------- ease curves

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas that meet at height 1. The first reaches 7.5625 / (2.75 * 2.75) = 1 at t =
// 1/2.75; the later ones dip to 0.75, 0.9375 and 0.984375 before returning to 1. Expects t in
// 0..1.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

// The ends are returned exactly, whatever the curve, so a finished tween lands on its target. In
// between, the back and elastic curves leave the range 0..1, and callers must accept such values.
float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    // c3 is c1 + 1 so that the back curves end at 1: InBack at t = 1 gives c3 - c1 = 1.
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * kPi / 3.0f, c5 = 2.0f * kPi / 4.5f;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        // The in-out curves join two halves at 0.5. Here t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875,
        // the mirror of 0.125 at t = 0.25.
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - u * u * u * u;
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - u * u * u * u * u;
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t
                            : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) +
                          2.0f) /
                             2.0f;
        // At t = 1 the sine's argument is -0.75 * c4, a quarter turn back, so its value is -1 and
        // the leading minus brings the curve to 1.
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * c5)) /
                                  2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) *
                               std::sin((20.0f * t - 11.125f) * c5)) /
                                      2.0f +
                                  1.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(u);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only for a value outside the enum, which then plays as linear.
    return t;
}

// ---------------------------------------------------------------- the tween list

namespace {

// Absorbs float drift of summed frame times (60 steps of 1/60 s must reach 1 s).
constexpr double kEpsilon = 1e-6;

// Ids are unique across engines, so a handle kept from an earlier engine never aliases.
uint64_t gNextTweenId = 1;

// Exact at both ends: k = 0 gives a, k = 1 gives b.
float Lerp(float a, float b, float k) { return k == 1.0f ? b : a + (b - a) * k; }
Vec3 Lerp(Vec3 a, Vec3 b, float k) {
    return {Lerp(a.x, b.x, k), Lerp(a.y, b.y, k), Lerp(a.z, b.z, k)};
}
Color Lerp(Color a, Color b, float k) {
    return {Lerp(a.r, b.r, k), Lerp(a.g, b.g, k), Lerp(a.b, b.b, k), Lerp(a.a, b.a, k)};
}

// Everything about one running tween. The system holds it by unique_ptr, so its address stays
// fixed while the list grows and the index can point at it.
struct TweenState {
    uint64_t id = 0;
    // Liveness: the tween ends silently once a needed target is gone.
    Ref<GameObject> owner;  // the object the tween acts on (or its host's object); Kill(obj) key
    Ref<Component> component;
    // These flags tell a tween that was made without a target from one whose target has been
    // destroyed; the references are empty in both cases.
    bool needsOwner = false;
    bool needsComponent = false;

    std::function<void()> capture;     // reads the start value (when the delay ends)
    std::function<void(float)> apply;  // writes the value at eased progress k

    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    bool realTime = false;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // The tween is not advanced in this frame, so a chained setter called right after creation
    // takes effect before the first step.
    int64_t createdFrame = 0;
    bool started = false;
    bool dead = false;
    double waited = 0;   // delay time elapsed
    double elapsed = 0;  // time into the current loop
    // Full passes finished so far; under Yoyo an odd number means the current pass runs backwards.
    int loopsDone = 0;

    bool TargetAlive() const {
        if (needsOwner && !owner) return false;
        if (needsComponent && !component) return false;
        return true;
    }
    bool Infinite() const { return loops < 0; }
    // Zero loops count as one pass. An endless tween also gives 1 here, so callers test Infinite
    // first.
    int LoopCount() const { return std::max(loops, 1); }
};

// A throwing callback is logged and the other tweens go on. Exceptions not derived from
// std::exception still pass through.
void SafeRun(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        spdlog::error("tween {} callback failed: {}", what, e.what());
    }
}

void SafeApply(TweenState& t, float k) {
    try {
        t.apply(k);
    } catch (const std::exception& e) {
        spdlog::error("tween {} failed to set its value: {}", t.id, e.what());
    }
}

class TweenSystem : public EngineSystem {
  public:
    static TweenSystem& Instance() { return Engine::Get().GetOrAddSystem<TweenSystem>(); }
    // Unlike Instance, this does not create the system, so killing or querying tweens works
    // without an engine and finds nothing.
    static TweenSystem* Existing() {
        Engine* e = Engine::Current();
        return e ? e->GetSystem<TweenSystem>() : nullptr;
    }

    TweenState& Add(std::unique_ptr<TweenState> t) {
        t->id = gNextTweenId++;
        t->createdFrame = Time::frameCount;
        TweenState& ref = *t;
        index_[ref.id] = &ref;
        tweens_.push_back(std::move(t));
        return ref;
    }

    TweenState* Find(uint64_t id) {
        auto it = index_.find(id);
        // A dead tween stays in the index until Flush, so it has to be filtered out here for
        // handles to see it as gone.
        return it == index_.end() || it->second->dead ? nullptr : it->second;
    }

    size_t ActiveCount() const {
        size_t n = 0;
        for (auto& t : tweens_)
            if (!t->dead && t->TargetAlive()) ++n;
        return n;
    }

    void KillTarget(const GameObject* target, bool complete) {
        // Only tweens that exist now: a completion callback that chains a new tween on the same
        // target (a pulse) must not be killed in turn, or this would never end.
        const size_t count = tweens_.size();
        // Walks by index because a completion callback may append to the vector, which would
        // invalidate iterators. The states themselves do not move.
        for (size_t i = 0; i < count; ++i) {
            TweenState* t = tweens_[i].get();
            if (!t->dead && t->needsOwner && t->owner.Raw() == target) Kill(*t, complete);
        }
    }

    // Without `complete` the tween stops where it is and no callback runs. With it, the value
    // jumps to its final place and onUpdate and onComplete run at once, inside this call, unless
    // the target is already gone.
    void Kill(TweenState& t, bool complete) {
        if (t.dead) return;
        if (!complete || !t.TargetAlive()) {
            t.dead = true;
            return;
        }
        // A tween killed during its delay has not read its start value, yet an even Yoyo ends on
        // it. Fading from 0.8 with two Yoyo loops must write 0.8 back; without this read it would
        // write the initial 0.
        if (!t.started) {
            t.started = true;
            SafeRun(t.capture, "start");
        }
        float k = 1.0f;
        // An even number of Yoyo passes ends back at the start value. An endless Yoyo has no last
        // pass and goes to the target value.
        if (!t.Infinite() && t.loopType == LoopType::Yoyo && t.LoopCount() % 2 == 0) k = 0.0f;
        Finish(t, k);
    }

    void OnStage(FrameStage stage) override {
        if (stage != FrameStage::Tweens) return;
        // Never change the list while walking it: tweens added by callbacks wait for the next
        // frame, and dead ones are removed after the walk.
        const size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) Step(*tweens_[i]);
        Flush();
    }

    // Drops the tweens without running completion callbacks.
    void OnShutdown() override {
        tweens_.clear();
        index_.clear();
    }

  private:
    void Finish(TweenState& t, float k) {
        // Marked first, so a Kill from one of the callbacks below returns at once instead of
        // finishing the tween a second time.
        t.dead = true;
        SafeApply(t, k);
        SafeRun(t.onUpdate, "update");
        // Moved into a local, so whatever the callback captured is released on return rather than
        // at the next Flush.
        auto done = std::move(t.onComplete);
        SafeRun(done, "complete");
    }

    // Advances one tween by a frame: wait out the delay, read the start value, add the time, count
    // finished passes, then either finish or write the eased value.
    void Step(TweenState& t) {
        if (t.dead || t.createdFrame == Time::frameCount) return;
        if (!t.TargetAlive()) {
            t.dead = true;
            return;
        }
        double dt = t.realTime ? Time::unscaledDeltaTime : Time::deltaTime;
        // A tween that has not started passes even at dt 0, so one without a delay still reads its
        // start value, and one of zero duration still plays a pass, while the clock stands still.
        if (dt <= 0 && t.started) return;  // frozen clock: nothing changes
        if (!t.started) {
            t.waited += dt;
            if (t.waited + kEpsilon < t.delay) return;
            // With a delay of 0.5 and 0.49 waited, a frame of 0.02 leaves 0.01 for the tween
            // itself, so delays do not stretch to whole frames.
            dt = std::max(0.0, t.waited - t.delay);  // the rest of this frame goes to the tween
            t.started = true;
            SafeRun(t.capture, "start");
            if (t.dead || !t.TargetAlive()) return;  // the start callback may kill it
        }
        t.elapsed += dt;

        int completed = 0;
        if (t.duration <= 0) {
            completed = 1;  // one play per frame, so an endless zero-length loop cannot spin
            t.elapsed = 0;
        } else if (t.elapsed + kEpsilon >= t.duration) {
            // One long frame can finish several passes: with duration 0.5 an elapsed time of 1.2
            // gives 2 passes and leaves 0.2. The cap keeps the conversion to int in range for tiny
            // durations.
            completed = static_cast<int>(std::min((t.elapsed + kEpsilon) / t.duration, 1e9));
            // The tolerance can count a pass slightly early, which would leave a small negative
            // remainder, hence the lower bound of 0.
            t.elapsed = std::max(0.0, t.elapsed - completed * static_cast<double>(t.duration));
        }
        if (completed > 0) {
            if (!t.Infinite() && t.loopsDone + completed >= t.LoopCount()) {
                bool backwards = t.loopType == LoopType::Yoyo && t.LoopCount() % 2 == 0;
                // Time left beyond the last pass is discarded. The progress goes to Finish without
                // easing, since each curve maps 0 to 0 and 1 to 1.
                Finish(t, backwards ? 0.0f : 1.0f);
                return;
            }
            // The sum is made in 64 bits and capped at 2^30, so an endless tween cannot overflow
            // the counter. The cap also leaves room for adding up to 1e9 passes in the int
            // comparison above.
            t.loopsDone =
                static_cast<int>(std::min<int64_t>(int64_t{t.loopsDone} + completed, 1 << 30));
        }
        float progress = t.duration > 0 ? static_cast<float>(t.elapsed / t.duration) : 0.0f;
        bool backwards = t.loopType == LoopType::Yoyo && t.loopsDone % 2 == 1;
        // A backward pass retraces the same curve instead of easing anew: a quarter of the way
        // into it, the curve is evaluated at 0.75.
        SafeApply(t, Evaluate(t.ease, backwards ? 1.0f - progress : progress));
        SafeRun(t.onUpdate, "update");
    }

    // A partition keeps the dead entries intact behind the living ones, so their ids can still be
    // read for the index; remove_if could leave moved-from pointers there. Being stable, it also
    // keeps the order in which tweens run.
    void Flush() {
        auto keep =
            std::stable_partition(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->dead; });
        for (auto it = keep; it != tweens_.end(); ++it) index_.erase((*it)->id);
        tweens_.erase(keep, tweens_.end());
    }

    std::vector<std::unique_ptr<TweenState>> tweens_;
    std::unordered_map<uint64_t, TweenState*> index_;
};

// Ids start at 1, so 0 stands for no tween. The pointer is good only until the next Flush and
// should not be stored.
TweenState* FindTween(uint64_t id) {
    if (id == 0) return nullptr;
    TweenSystem* sys = TweenSystem::Existing();
    return sys ? sys->Find(id) : nullptr;
}

std::unique_ptr<TweenState> ForObject(GameObject* target, float duration) {
    auto t = std::make_unique<TweenState>();
    t->owner = Ref<GameObject>(target);
    t->needsOwner = true;
    t->duration = duration;
    return t;
}

// Records the component's object as owner as well, so killing by game object also reaches
// component tweens. The target is dereferenced and must not be null.
std::unique_ptr<TweenState> ForComponent(Component* target, float duration) {
    auto t = std::make_unique<TweenState>();
    t->owner = Ref<GameObject>(&target->gameObject());
    t->component = Ref<Component>(target);
    t->needsOwner = t->needsComponent = true;
    t->duration = duration;
    return t;
}

TweenHandle Start(std::unique_ptr<TweenState> t) {
    return TweenHandle(TweenSystem::Instance().Add(std::move(t)).id);
}

// Called before a factory touches its target: a null one is logged and the factory returns an
// empty handle.
bool CheckTarget(const void* target, const char* what) {
    if (target) return true;
    spdlog::error("Tween::{} called without a target", what);
    return false;
}

// A tween of one Vec3 property of a transform, read and written through accessors.
template <class Get, class Set>
TweenHandle Vec3Tween(GameObject* target, Vec3 to, float duration, Get get, Set set) {
    auto t = ForObject(target, duration);
    // Shared by both closures: capture writes the start value and apply reads it. Held by value,
    // each closure would have its own copy and apply would not see what was read.
    auto from = std::make_shared<Vec3>();
    Ref<GameObject> ref(target);
    t->capture = [ref, from, get] {
        if (GameObject* o = ref.Get()) *from = get(o->transform());
    };
    t->apply = [ref, from, to, set](float k) {
        if (GameObject* o = ref.Get()) set(o->transform(), Lerp(*from, to, k));
    };
    return Start(std::move(t));
}

// A tween of one coordinate of a position; the other coordinates stay free for other tweens.
template <class Get, class Set>
TweenHandle AxisTween(GameObject* target, float to, float duration, int axis, Get get, Set set) {
    auto t = ForObject(target, duration);
    auto from = std::make_shared<float>();
    Ref<GameObject> ref(target);
    auto pick = [axis](Vec3& v) -> float& { return axis == 0 ? v.x : v.y; };
    t->capture = [ref, from, get, pick] {
        if (GameObject* o = ref.Get()) {
            Vec3 v = get(o->transform());
            *from = pick(v);
        }
    };
    t->apply = [ref, from, to, get, set, pick](float k) {
        if (GameObject* o = ref.Get()) {
            // Read again on each write. Putting back a position saved at the start would undo what
            // a tween on the other axis has done since.
            Vec3 v = get(o->transform());
            pick(v) = Lerp(*from, to, k);
            set(o->transform(), v);
        }
    };
    return Start(std::move(t));
}

Vec3 WorldPos(Transform& tr) { return tr.position(); }
void SetWorldPos(Transform& tr, Vec3 v) { tr.SetPosition(v); }
Vec3 LocalPos(Transform& tr) { return tr.localPosition; }
void SetLocalPos(Transform& tr, Vec3 v) { tr.localPosition = v; }

// Colour access for the components Fade and ColorTo drive.
Color* ColorOf(Component* c) {
    // Gives null for a component that is not drawable as well as for a drawable without a tint;
    // callers treat both as having no colour.
    auto* d = dynamic_cast<render::Drawable*>(c);
    return d ? d->Tint() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // Can be changed while running; the next step then uses the new curve at the same progress, so
    // the value may jump.
    if (TweenState* t = FindTween(id_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Ignored once the tween has started. Negative delays become 0.
    if (TweenState* t = FindTween(id_); t && !t->started) t->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
    if (TweenState* t = FindTween(id_)) t->realTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenState* t = FindTween(id_)) {
        // Any negative count means endless and is stored as -1. Passes already done are kept when
        // this is called on a running tween.
        t->loops = loops < 0 ? -1 : loops;
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    // Replaces the earlier callback rather than adding to it.
    if (TweenState* t = FindTween(id_)) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (TweenState* t = FindTween(id_)) t->onUpdate = std::move(fn);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    // A tween found here implies that the system exists, so its pointer needs no check.
    if (TweenState* t = FindTween(id_)) TweenSystem::Existing()->Kill(*t, complete);
}

bool TweenHandle::IsActive() const {
    TweenState* t = FindTween(id_);
    return t && t->TargetAlive();
}

// ---------------------------------------------------------------- factories

namespace Tween {

TweenHandle Move(GameObject* target, Vec3 worldTo, float duration) {
    if (!CheckTarget(target, "Move")) return {};
    return Vec3Tween(target, worldTo, duration, WorldPos, SetWorldPos);
}

TweenHandle MoveX(GameObject* target, float worldX, float duration) {
    if (!CheckTarget(target, "MoveX")) return {};
    return AxisTween(target, worldX, duration, 0, WorldPos, SetWorldPos);
}

TweenHandle MoveY(GameObject* target, float worldY, float duration) {
    if (!CheckTarget(target, "MoveY")) return {};
    return AxisTween(target, worldY, duration, 1, WorldPos, SetWorldPos);
}

TweenHandle LocalMove(GameObject* target, Vec3 localTo, float duration) {
    if (!CheckTarget(target, "LocalMove")) return {};
    return Vec3Tween(target, localTo, duration, LocalPos, SetLocalPos);
}

TweenHandle LocalMoveX(GameObject* target, float localX, float duration) {
    if (!CheckTarget(target, "LocalMoveX")) return {};
    return AxisTween(target, localX, duration, 0, LocalPos, SetLocalPos);
}

TweenHandle LocalMoveY(GameObject* target, float localY, float duration) {
    if (!CheckTarget(target, "LocalMoveY")) return {};
    return AxisTween(target, localY, duration, 1, LocalPos, SetLocalPos);
}

TweenHandle Scale(GameObject* target, Vec3 to, float duration) {
    if (!CheckTarget(target, "Scale")) return {};
    return Vec3Tween(
        target, to, duration, [](Transform& tr) { return tr.localScale; },
        [](Transform& tr, Vec3 v) { tr.localScale = v; });
}

// Interpolates the angles as plain numbers, with no shortest way round: from 350 to 10 it turns
// back through 180.
TweenHandle Rotate(GameObject* target, Vec3 eulerTo, float duration) {
    if (!CheckTarget(target, "Rotate")) return {};
    return Vec3Tween(
        target, eulerTo, duration, [](Transform& tr) { return tr.localEulerAngles; },
        [](Transform& tr, Vec3 v) { tr.localEulerAngles = v; });
}

TweenHandle Fade(Component* target, float alphaTo, float duration) {
    if (!CheckTarget(target, "Fade")) return {};
    auto t = ForComponent(target, duration);
    auto from = std::make_shared<float>();
    Ref<Component> ref(target);
    // A component's own alpha interface takes precedence over its tint. The closures repeat the
    // cast on each run and keep no raw pointer, because the component may be destroyed while the
    // tween waits.
    if (dynamic_cast<Fadeable*>(target)) {
        t->capture = [ref, from] {
            if (auto* f = dynamic_cast<Fadeable*>(ref.Get())) *from = f->Alpha();
        };
        t->apply = [ref, from, alphaTo](float k) {
            if (auto* f = dynamic_cast<Fadeable*>(ref.Get())) f->SetAlpha(Lerp(*from, alphaTo, k));
        };
    } else if (ColorOf(target)) {
        t->capture = [ref, from] {
            if (Color* c = ref ? ColorOf(ref.Get()) : nullptr) *from = c->a;
        };
        t->apply = [ref, from, alphaTo](float k) {
            // Touches only alpha, leaving red, green and blue to other code.
            if (Color* c = ref ? ColorOf(ref.Get()) : nullptr) c->a = Lerp(*from, alphaTo, k);
        };
    } else {
        spdlog::error(
            "Tween::Fade: component on '{}' has no alpha (needs a SpriteRenderer, a widget or "
            "a Fadeable component)",
            target->gameObject().name);
        return {};
    }
    return Start(std::move(t));
}

TweenHandle ColorTo(Component* target, Color to, float duration) {
    if (!CheckTarget(target, "ColorTo")) return {};
    if (!ColorOf(target)) {
        spdlog::error(
            "Tween::ColorTo: component on '{}' has no colour (needs a SpriteRenderer or a widget)",
            target->gameObject().name);
        return {};
    }
    auto t = ForComponent(target, duration);
    auto from = std::make_shared<Color>();
    Ref<Component> ref(target);
    t->capture = [ref, from] {
        if (Color* c = ref ? ColorOf(ref.Get()) : nullptr) *from = *c;
    };
    t->apply = [ref, from, to](float k) {
        // Writes alpha too, so a Fade running on the same tint competes with it, and the tween
        // added later has the last word each frame.
        if (Color* c = ref ? ColorOf(ref.Get()) : nullptr) *c = Lerp(*from, to, k);
    };
    return Start(std::move(t));
}

// With a host the tween ends silently when the host is destroyed and can be killed through its
// object. Without one it runs until it completes or its handle kills it, so whatever the setter
// refers to must live that long.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter,
                  Component* host) {
    std::unique_ptr<TweenState> t;
    if (host) {
        t = ForComponent(host, duration);
    } else {
        t = std::make_unique<TweenState>();
        t->duration = duration;
    }
    auto set = std::make_shared<std::function<void(float)>>(std::move(setter));
    // The start value is given by the caller, so there is nothing to read when the delay ends.
    t->capture = [] {};
    t->apply = [set, from, to](float k) {
        // An empty setter is allowed; the tween then acts as a timer that still runs its
        // callbacks.
        if (*set) (*set)(Lerp(from, to, k));
    };
    return Start(std::move(t));
}

void Kill(GameObject* target, bool complete) {
    if (!target) return;
    if (TweenSystem* sys = TweenSystem::Existing()) sys->KillTarget(target, complete);
}

size_t ActiveCount() {
    TweenSystem* sys = TweenSystem::Existing();
    return sys ? sys->ActiveCount() : 0;
}

}  // namespace Tween

}  // namespace hl
