#pragma once
#include <string>

#include "data/SkillData.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class SpriteRenderer;

// Base of every battle skill. The behaviour sits on a child of the object created from the
// skill's template (the "skill object", a child of the battle's skills root); the card moves the
// skill object with the finger and calls Set on release.
class SkillController : public Component {
  public:
    std::string skillID;  // template setting
    SkillData data;       // the catalogue record, read on the first frame
    Ref<SpriteRenderer> spriteRenderer;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    // Places the skill at the release point; true when it was used (the card then rests).
    virtual bool Set() { return true; }
    // While the finger moves.
    virtual void OnChoosingPosition() {}
    // A 2D collision or trigger contact begins with obj.
    virtual void CollisionController(GameObject* obj) {}

    // The created template root this behaviour belongs to.
    GameObject* SkillObject();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  protected:
    // Follows the touch's battlefield position, keeping the skill object's depth.
    void FollowFinger();
    // The battle root's reference point ("OutOfScreenLeft", ...); null outside a battle.
    static GameObject* OutOfScreen(int index);
    static GameObject* SkillsRoot();
    static void PlaySound(const std::string& name, float volume = -1.0f);  // -1: default
    static void Shake();
};

}  // namespace hl
