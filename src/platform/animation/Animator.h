#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

// One state of an animation controller document: pictures shown one after another.
struct AnimationState {
    std::string name;
    std::vector<std::string> frames;  // picture resource paths, in frame order
    float frameRate = 12;             // frames per second
    bool loop = true;
    float length() const {
        return frameRate > 0 ? static_cast<float>(frames.size()) / frameRate : 0;
    }
};

// A controller document (JSON under Resources/Animations/):
//   { "states": [ { "name": "Idle", "frames": "Textures/Units/Unit_01/Idle", "frameRate": 12,
//                   "loop": true }, ... ],
//     "default": "Idle" }
// "frames" is either a picture folder, whose pictures are ordered by the integer value of their
// names ("0", "1", ..., "10"), or a list of picture paths. "frameRate" defaults to 12, "loop" to
// true, "default" to the first state.
struct AnimationController {
    std::string path;
    std::vector<AnimationState> states;
    std::string defaultState;
    const AnimationState* Find(const std::string& name) const;
};
using AnimationControllerPtr = std::shared_ptr<const AnimationController>;

// Loads (and caches by file) a controller document; none and a message naming the document and
// the problem when it is missing or malformed.
AnimationControllerPtr LoadAnimationController(const std::string& path,
                                               std::string* error = nullptr);

// Plays the states of a controller document on the object's SpriteRenderer (its `sprite`) or
// Picture widget (its `picture`): the first one found on `target`, else on this object or below.
// Advanced at FrameStage::Animation (after the tweens, before LateUpdate) once its object has
// started, by Time::deltaTime, or Time::unscaledDeltaTime with useUnscaledTime, times speed.
// A Play during a frame counts time from the next frame on, like deferred actions.
//
// normalizedTime is time in the state / state length and keeps growing past 1 for looping and
// non-looping states alike (a looping state shows frame floor(n) mod count, a non-looping one
// holds its last frame), so "normalizedTime() > 1" means "played through at least once".
class Animator : public Component {
  public:
    std::string controller;  // document path, e.g. "Animations/Units/Unit_01"
    float speed = 1;         // 0 stops the animation where it is
    bool useUnscaledTime = false;
    std::string playOnStart;  // state entered on Start; empty: the document's default state
    Ref<GameObject> target;   // object whose picture is driven; empty: this object or below
    // Set by the animator while a CrossFade window runs; readable (and settable by tests).
    bool isBlending = false;

    // Restarts `state` at normalizedTime (0 = its beginning) and shows that frame now. An unknown
    // state is ignored (a warning once per name) and the current state keeps playing.
    void Play(const std::string& state, float normalizedTime = 0);
    // Switches like Play from the beginning and raises isBlending for `seconds` of the
    // animator's clock (whatever the speed); pictures cannot be mixed, so the new state shows at
    // once.
    void CrossFade(const std::string& state, float seconds);

    std::string currentState() const;
    float normalizedTime() const;
    bool IsPlaying(const std::string& state) const;  // the current state has that name
    bool HasState(const std::string& state) const;   // false until the controller has loaded
    int currentFrame() const;  // index into the current state's frames; -1 when none

    // Loads `controller` now (otherwise this happens on first use). False when it is missing or
    // broken: the error is logged once and the animator then does nothing.
    bool LoadController();
    // Advances by dt seconds of the animator's clock (speed applied to the state's time, not to a
    // crossfade window) and shows the frame.
    void Step(float dt);

    void Awake() override;
    void Start() override;

  private:
    const AnimationController* Controller();
    void Enter(const AnimationState& s, float normalizedTime);
    void ShowFrame();
    void SetPicture(const std::string& path);

    AnimationControllerPtr doc_;
    Ref<Component> view_;     // the SpriteRenderer or Picture being driven
    std::string loadedPath_;  // the controller value doc_ (or the failure) belongs to
    bool loadFailed_ = false;
    const AnimationState* state_ = nullptr;
    double time_ = 0;         // seconds into the current state
    double blendLeft_ = 0;    // seconds of the crossfade window left
    int64_t playFrame_ = -1;  // frame of the last Play; that frame does not advance it
    std::set<std::string> warnedStates_;
};

// Registers Animator and ParticleSystem with the component registry (idempotent).
void RegisterTweenAnimationComponents();

}  // namespace hl
