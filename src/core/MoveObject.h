#pragma once
#include "platform/animation/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

enum class Move {
    Horizontal = 0,
    LoopHorizontal = 1,
    Vertical = 2,
    LoopVertical = 3,
    ToPosition = 4,
    ToPositionLoop = 5,
    ToPositionLoopFromStart = 6,
};

enum class RotateDirection { X = 0, Y = 1, Z = 2 };

// Moves, spins, pulses and self-destroys a decorative object. Movement and spin use scaled frame
// time, in the object's own axes, in local units.
class MoveObject : public Component {
  public:
    // ---- Move Controller
    bool isMove = true;
    Move move = Move::Horizontal;
    float moveSpeed = 0;             // step per frame = moveSpeed * frame time / 100
    float timeToMoveReverse = 0;     // period of the isMoveRight / isMoveUp flip
    float timeToMoveToPosition = 0;  // duration of the glide to toPosition
    Ref<GameObject> toPosition;
    bool isMovingToPosition = false;  // set once a glide started; the per-frame step then rests
    bool isMoveRight = false;
    bool isMoveUp = false;
    // ---- Scale Controller
    bool isScale = false;
    float maxSize = 1;
    float minSize = 1;
    float time = 0;  // seconds of each half of a pulse
    // ---- Rotation Controller
    bool isRotation = false;
    RotateDirection rotateDirection = RotateDirection::Z;
    float rotateSpeed = 0;  // degrees per frame = rotateSpeed * frame time * 20
    // ---- Auto Destroy
    bool isAutoDestroy = false;
    float timeToDestroy = 0;

    // First frame: starts the direction flip (hosted by Master::instance, ending with this
    // object too), the pulse and the auto destroy.
    void Start() override;
    void Update() override;

  private:
    void MoveStep();
    void ScheduleFlip();
    void PulseTo(bool up);
    void Translate(float along, bool yAxis);
    TweenHandle glide_;
};

// Registers MoveObject with the component registry (idempotent).
void RegisterMoveObject();

}  // namespace hl
