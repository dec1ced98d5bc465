/*
 * Runs the decorative motion of one object on two paths. Start launches the timed chains: a
 * direction flip that reschedules itself and a size pulse whose tweens start one another. Update
 * does the frame work, a movement step first and then the spin. The flip chain and the step share
 * isMoveRight and isMoveUp, which the two loop modes read for their sign. The glide modes use the
 * step once to start a tween, then latch isMovingToPosition so that later frames leave the
 * position to it.
 */
#include "core/MoveObject.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "core/Master.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace hl {

void MoveObject::Start() {
    // Scheduled whatever the move mode is, so the direction flags keep flipping even while no loop
    // mode reads them.
    ScheduleFlip();
    if (isScale) PulseTo(true);
    if (isAutoDestroy) Engine::Get().Destroy(&gameObject(), timeToDestroy);
}

// The flip runs on Master's object so that it keeps its own cadence, but it holds this component
// by handle: once the object is gone the chain stops instead of ticking on Master forever.
void MoveObject::ScheduleFlip() {
    Ref<MoveObject> self(this);
    Master::WaitAndDo(
        timeToMoveReverse,
        [self] {
            MoveObject* m = self.Get();
            if (!m) return;
            // Both flags start false by default, so a loop goes left or down first. With
            // timeToMoveReverse at 2 it runs two seconds that way, two seconds back, and so on.
            m->isMoveRight = !m->isMoveRight;
            m->isMoveUp = !m->isMoveUp;
            m->ScheduleFlip();
        },
        nullptr, false);
}

// Up to maxSize, then down to minSize, again and again; the chain dies with the object.
void MoveObject::PulseTo(bool up) {
    float s = up ? maxSize : minSize;
    Ref<MoveObject> self(this);
    // Each half starts the opposite one only on completion, so two scale tweens of this chain
    // never overlap. All three axes get the same size, which replaces uneven proportions.
    Tween::Scale(&gameObject(), {s, s, s}, time).OnComplete([self, up] {
        if (MoveObject* m = self.Get()) m->PulseTo(!up);
    });
}

void MoveObject::Update() {
    if (isMove) MoveStep();
    if (isRotation) {
        float angle = rotateSpeed * Time::deltaTime * 20.0f;
        // Must stay a reference: the switch adds to the transform's own angles, and a copy would
        // lose the turn. At rotateSpeed 9 and a frame of 0.02 s the addition is 3.6 degrees.
        Vec3& e = transform().localEulerAngles;
        switch (rotateDirection) {
            case RotateDirection::X:
                e.x += angle;
                break;
            case RotateDirection::Y:
                e.y += angle;
                break;
            case RotateDirection::Z:
                e.z += angle;
                break;
        }
    }
}

// Moves along the object's own x or y axis (its rotation applied, as the transform draws it).
void MoveObject::Translate(float along, bool yAxis) {
    const Transform& tr = transform();
    float rz = tr.localEulerAngles.z * kDegToRad;
    // The z angle turns the axis in the plane, and the cosine of the x or y tilt shortens it. With
    // z at 90 degrees a horizontal step goes along +y; with y at 60 degrees it covers half the
    // distance, and at 180 it reverses.
    Vec3 axis = yAxis ? Vec3(-std::sin(rz) * std::cos(tr.localEulerAngles.x * kDegToRad),
                             std::cos(rz) * std::cos(tr.localEulerAngles.x * kDegToRad))
                      : Vec3(std::cos(rz) * std::cos(tr.localEulerAngles.y * kDegToRad),
                             std::sin(rz) * std::cos(tr.localEulerAngles.y * kDegToRad));
    transform().localPosition += axis * along;
}

void MoveObject::MoveStep() {
    if (isMovingToPosition) return;
    // At moveSpeed 200 and a frame of 0.02 s the step is 0.04 units. A negative speed reverses the
    // direction.
    const float step = moveSpeed * Time::deltaTime / 100.0f;
    switch (move) {
        case Move::Horizontal:
            Translate(step, false);
            break;
        case Move::Vertical:
            Translate(step, true);
            break;
        case Move::LoopHorizontal:
            Translate(isMoveRight ? step : -step, false);
            break;
        case Move::LoopVertical:
            Translate(isMoveUp ? step : -step, true);
            break;
        case Move::ToPosition:
        case Move::ToPositionLoop: {
            // Set before the target is checked, so a missing target is logged once and the object
            // then rests, instead of logging on every frame.
            isMovingToPosition = true;
            GameObject* to = toPosition.Get();
            if (!to) {
                spdlog::error("MoveObject on '{}': move {} needs a toPosition object",
                              gameObject().name, static_cast<int>(move));
                break;
            }
            // The target's position is read once, here, so the glide does not follow a target that
            // moves later.
            glide_ = Tween::Move(&gameObject(), to->transform().position(), timeToMoveToPosition);
            // Each loop restarts from the starting point rather than gliding back. The count is
            // large but finite.
            if (move == Move::ToPositionLoop)
                glide_.SetEase(Ease::OutQuint).SetLoops(9999, LoopType::Restart);
            break;
        }
        case Move::ToPositionLoopFromStart:
            // One horizontal step, then the object rests.
            isMovingToPosition = true;
            Translate(step, false);
            break;
    }
}

void RegisterMoveObject() {
    // isMovingToPosition is among the fields, so data that sets it keeps MoveStep from doing
    // anything from the first frame.
    ComponentRegistry::Get()
        .Register<MoveObject>("MoveObject")
        .Field("isMove", &MoveObject::isMove)
        .Field("move", &MoveObject::move)
        .Field("moveSpeed", &MoveObject::moveSpeed)
        .Field("timeToMoveReverse", &MoveObject::timeToMoveReverse)
        .Field("timeToMoveToPosition", &MoveObject::timeToMoveToPosition)
        .Field("toPosition", &MoveObject::toPosition)
        .Field("isMovingToPosition", &MoveObject::isMovingToPosition)
        .Field("isMoveRight", &MoveObject::isMoveRight)
        .Field("isMoveUp", &MoveObject::isMoveUp)
        .Field("isScale", &MoveObject::isScale)
        .Field("maxSize", &MoveObject::maxSize)
        .Field("minSize", &MoveObject::minSize)
        .Field("time", &MoveObject::time)
        .Field("isRotation", &MoveObject::isRotation)
        .Field("rotateDirection", &MoveObject::rotateDirection)
        .Field("rotateSpeed", &MoveObject::rotateSpeed)
        .Field("isAutoDestroy", &MoveObject::isAutoDestroy)
        .Field("timeToDestroy", &MoveObject::timeToDestroy);
}

}  // namespace hl
