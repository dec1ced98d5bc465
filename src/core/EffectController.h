#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"

namespace hl {

class Camera;
class Picture;

// Screen effects: camera shake, stepwise picture fills and short-lived particle effects by name.
// Also steps every particle system by real time while the game is frozen, so effects inside
// dialogs keep playing. Lives for the whole process; the first one fills Master::Effect and later
// copies destroy themselves.
class EffectController : public Component {
  public:
    float shakeAmount = 3.0f;          // radius of the random camera offset
    float shakeDecreaseFactor = 1.0f;  // speed at which shakeTime runs down
    float shakeTime = 0.0f;            // shaking while above 0
    int cameraGetShake = 1;            // camera selector, see SelectCameras

    // Replaces any running shake. Each camera jitters around where it rested before it was first
    // shaken and keeps its last offset from there.
    void ShakeCamera(int cameraGetShake, float shakeTime, float shakeAmount,
                     float shakeDecreaseFactor);
    // Steps the widget's fill amount from startAmount every 0.02 s of game time; a full range of 1
    // takes time / 2 seconds. A decreasing fill always runs down to 0. onComplete runs once at the
    // end, never when the widget is destroyed first. While the widget is inactive the fill waits.
    void Fill(Picture* textureComponent, float time, float startAmount, float endAmount,
              std::function<void()> onComplete = nullptr);
    // Creates "Prefabs/Effects/<effectName>" under the "Effect Root" object at a local position,
    // drawn above the interface, and destroys it after timeToDestroy game seconds. None when the
    // template is missing.
    GameObject* CreateEffect(const std::string& effectName, Vec3 position, float timeToDestroy);

    // Cameras shaken for a selector: 1 battle; 2 battle screen then menu; 3 backdrop; 4 dialog;
    // 5 battle screen, menu, battle, backdrop, dialog; anything else none. Missing ones are
    // skipped.
    static std::vector<Camera*> SelectCameras(int selector);

    void Awake() override;
    void Update() override;

  private:
    void StepFrozenParticles();
    // Where each camera shaken so far rested before its first shake.
    std::vector<std::pair<Ref<Camera>, Vec3>> shakeRest_;
};

}  // namespace hl
