#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"

namespace hl {

// Ease curves (the classic Penner set). Evaluate maps progress t in [0, 1] to eased progress; it
// returns exactly 0 at t <= 0 and exactly 1 at t >= 1, so a finished tween lands on its target.
// Back and Elastic overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
constexpr Ease kDefaultEase = Ease::OutQuad;
float Evaluate(Ease ease, float t);

enum class LoopType {
    Restart,  // every repetition starts again from the start value
    Yoyo,     // repetitions alternate forward and backward
};

// Implemented by components whose opacity is not a plain colour alpha (panels, labels); Fade
// prefers it over a widget's or sprite's colour.
struct Fadeable {
    virtual ~Fadeable() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

// A weak handle to a running tween, by id. Every method is a no-op once the tween is gone
// (finished, killed, or dead with its target), so a handle may be kept and used freely.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    TweenHandle& SetEase(Ease ease);
    // Seconds to wait before starting; the start value is read when the delay ends.
    TweenHandle& SetDelay(float seconds);
    // Real time counts Time::unscaledDeltaTime and runs while the game is frozen; the default,
    // scaled time, counts Time::deltaTime.
    TweenHandle& SetRealTime(bool realTime = true);
    // Total number of plays (-1 = forever; 0 and 1 both play once). The delay applies once.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs once after the final value is set (after the last loop); never if the tween is killed
    // without completing or dies with its target.
    TweenHandle& OnComplete(std::function<void()> fn);
    // Runs after every value change.
    TweenHandle& OnUpdate(std::function<void()> fn);
    // complete = true jumps to the final value and runs OnComplete now.
    void Kill(bool complete = false);
    bool IsActive() const;
    uint64_t id() const { return id_; }

  private:
    uint64_t id_ = 0;
};

// Tweens belong to the current engine and advance at FrameStage::Tweens, starting on the frame
// after the one that created them (like deferred actions). A tween holds its target by handle
// and ends silently when the target is destroyed. Tweens keep running while their target is
// inactive. Callbacks may create and kill tweens, including their own.
// A target the tween cannot drive (e.g. Fade on a component without colour) logs an error and
// yields an empty handle.
namespace Tween {
TweenHandle Move(GameObject* target, Vec3 worldTo, float duration);  // world position
TweenHandle MoveX(GameObject* target, float worldX, float duration);
TweenHandle MoveY(GameObject* target, float worldY, float duration);
TweenHandle LocalMove(GameObject* target, Vec3 localTo, float duration);
TweenHandle LocalMoveX(GameObject* target, float localX, float duration);
TweenHandle LocalMoveY(GameObject* target, float localY, float duration);
TweenHandle Scale(GameObject* target, Vec3 to, float duration);  // local scale
// Local Euler angles in degrees, interpolated as numbers: 0 -> 360 is one full turn.
TweenHandle Rotate(GameObject* target, Vec3 eulerTo, float duration);
// Fadeable components: their alpha; SpriteRenderer and Widget: color.a.
TweenHandle Fade(Component* target, float alphaTo, float duration);
TweenHandle ColorTo(Component* target, Color to, float duration);  // SpriteRenderer / Widget color
// Calls setter with values from `from` to `to`; with a host it dies with the host.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter,
                  Component* host = nullptr);
// Every tween on that object or on one of its components (not its children).
void Kill(GameObject* target, bool complete = false);
size_t ActiveCount();
}  // namespace Tween

}  // namespace hl
