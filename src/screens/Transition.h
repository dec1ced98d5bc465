#pragma once
#include <functional>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

// The two-door cover of a scene change. doTransition closes the doors over `time` (the logo fades
// in), runs the half-way action with the screen covered (normally a scene load), waits `delay`,
// opens them again (the logo fades out over half the time), runs the completion action and
// destroys the object. Everything runs on real time, so a frozen game does not stop it. The object
// marks itself to survive scene loads, so the opening half plays in the new scene.
class Transition : public Component {
  public:
    // Run instead of the caller's actions, then cleared. A freshly loaded scene sets
    // tempOnComplete to start its own routine once the doors are open.
    std::function<void()> tempOnHalfComplete;
    std::function<void()> tempOnComplete;
    Ref<GameObject> leftDoor;
    Ref<GameObject> rightDoor;
    Ref<GameObject> loadingLabel;
    Ref<GameObject> logo;

    void doTransition(std::function<void()> onHalfComplete, std::function<void()> onComplete,
                      float time, float delay);

    // The transition that is running now (the newest one when several are), or none.
    static Transition* FindRunning();

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnDoorsClosed(std::function<void()> onHalfComplete, std::function<void()> onComplete,
                       float time, float delay);
    void OpenDoors(std::function<void()> onComplete, float time);
    void Finish(std::function<void()> onComplete);
    void StopSounds();
    void PlayDoorSound();
    void SetLoadingShown(bool shown);

    float firstPos_ = 0;
};

}  // namespace hl
