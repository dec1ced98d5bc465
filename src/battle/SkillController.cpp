/*
 * Passes the component callbacks on to the virtual hooks that a skill overrides, and offers skills
 * shared helpers for finding their object, following the finger, sound and camera shake. Start
 * copies the catalogue record before it calls OnStart, so a skill can read data from there on but
 * not yet in OnAwake.
 */
#include "battle/SkillController.h"

#include "battle/GameplayController.h"
#include "core/AudioController.h"
#include "core/EffectController.h"
#include "core/Master.h"
#include "core/TouchController.h"
#include "data/SkillDataController.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hl {

// Climbs from the behaviour until the parent is the skills root, so it works however deep the
// behaviour sits in its template. With no skills root, as outside a battle, the climb ends at the
// topmost object.
GameObject* SkillController::SkillObject() {
    GameObject* self = &gameObject();
    GameObject* skills = SkillsRoot();
    GameObject* up = self->parent();
    // A behaviour put straight under the root (or alone, in a test) is its own skill object.
    if (!up || up == skills) return self;
    while (up->parent() && up->parent() != skills) up = up->parent();
    return up;
}

void SkillController::Awake() { OnAwake(); }

void SkillController::Start() {
    if (SkillDataController* catalogue = Master::SkillData.Get())
        if (const SkillData* record = catalogue->GetSkillDataByID(skillID)) data = *record;
    OnStart();
}

void SkillController::Update() { OnUpdate(); }

void SkillController::LateUpdate() { OnLateUpdate(); }

void SkillController::OnDestroy() {
    CancelInvoke();
    StopAllRoutines();
}

bool SkillController::OnMessage(std::string_view name, const MessageArg& arg) {
    GameObject* other = nullptr;
    // A contact counts as handled even when it names no object; other messages return false.
    if (!IsContactEntry(name, arg, other)) return false;
    if (other) CollisionController(other);
    return true;
}

void SkillController::FollowFinger() {
    TouchController* touch = Master::Touch.Get();
    if (!touch) return;
    Transform& t = SkillObject()->transform();
    const Vec3 at = touch->mousePositionGameplay;
    t.SetPosition({at.x, at.y, t.position().z});
}

GameObject* SkillController::OutOfScreen(int index) {
    GameplayController* gameplay = Master::Gameplay.Get();
    // Indexes 0 to 3 are accepted, and others give null, so callers test the result.
    if (!gameplay || index < 0 || index > 3) return nullptr;
    return gameplay->outOfScreenPos[index].Get();
}

GameObject* SkillController::SkillsRoot() {
    GameplayController* gameplay = Master::Gameplay.Get();
    return gameplay ? gameplay->skillsRoot.Get() : nullptr;
}

void SkillController::PlaySound(const std::string& name, float volume) {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound(name, volume);
}

void SkillController::Shake() {
    if (EffectController* effects = Master::Effect.Get()) effects->ShakeCamera(5, 0.3f, 3, 1);
}

}  // namespace hl
