#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "battle/GameplayController.h"
#include "battle/UnitController.h"
#include "platform/base/Math.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

// How the bot reads the battlefield: in the battle root's local units, 0 at the left edge and
// 1280 at the right, which is how the lanes, positions and skills are laid out.
namespace hl::botview {

// Local x of the battlefield's right edge (enemies appear just beyond it).
constexpr float kFieldWidth = 1280.0f;

inline Vec3 ToField(Vec3 world, const GameplayController& battle) {
    GameObject* root = battle.gameplayRoot.Get();
    return root ? root->transform().InverseTransformPoint(world) : world;
}

inline float FieldX(const GameObject& object, const GameplayController& battle) {
    return ToField(object.transform().position(), battle).x;
}

// The screen point over a battlefield point, through the battle camera.
inline std::optional<Vec2> FieldToScreen(Vec2 field, const GameplayController& battle) {
    GameObject* root = battle.gameplayRoot.Get();
    Camera* camera = battle.camera.Get();
    if (!root || !camera) return std::nullopt;
    return camera->WorldToScreenPoint(root->transform().TransformPoint({field.x, field.y, 0})).xy();
}

// Where a finger touches a battle object: the middle of its collider (a unit's feet lie on the
// edge of the unit one lane down), else its position.
inline std::optional<Vec2> TouchPointOf(const GameObject& object,
                                        const GameplayController& battle) {
    Camera* camera = battle.camera.Get();
    if (!camera) return std::nullopt;
    Vec3 at = object.transform().position();
    if (const Collider2D* body = object.GetComponent<Collider2D>()) {
        const Vec2 c = body->bounds().center();
        at = {c.x, c.y, at.z};
    }
    return camera->WorldToScreenPoint(at).xy();
}

inline bool IsAlive(const UnitController& unit) {
    return unit.status.IsActive && !unit.action.Dead && unit.status.CurrentHealth > 0;
}

// The lane number of a position: the number after "_" in its lane's name ("Lane_2").
inline int LaneOfPosition(const GameObject& position) {
    GameObject* lane = position.parent();
    if (!lane) return 0;
    auto underscore = lane->name.rfind('_');
    if (underscore == std::string::npos) return 0;
    return std::atoi(lane->name.c_str() + underscore + 1);
}

}  // namespace hl::botview
