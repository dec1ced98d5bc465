#pragma once
#include <array>

#include "battle/SkillController.h"
#include "platform/base/Math.h"
#include "platform/scene/Template.h"

namespace hl {

class BoxCollider2D;

// The mine: dropped onto a free unit position, it blows up the first enemy that touches it.
class Skill_01 : public SkillController {
  public:
    static constexpr const char* kAnimation = "Textures/Skills/Skill_01/SkillAnimation";
    static constexpr float kFrameTime = 0.06f;
    static constexpr int kBlastOrder = 20;

    float damage = 3;  // replaced on the first frame by the upgraded value
    Ref<BoxCollider2D> boxCollider;
    bool isBuildInPosition = false;

    void OnStart() override;
    void OnChoosingPosition() override;
    bool Set() override;
    void CollisionController(GameObject* obj) override;
};

// The freeze circle: every enemy inside it when it is released freezes.
class Skill_02 : public SkillController {
  public:
    void OnStart() override;
    void OnChoosingPosition() override;
    bool Set() override;
    // World radius of the circle that freezes: Raridus / 100 − 0.08.
    static float FreezeRadius(float raridus) { return raridus / 100 - 0.08f; }
};

// The air strike's marker: its width grows with Range; the plane drops rockets between its
// children "FirstDropRocketPoint" and "EndDropRocketPoint".
class Skill_03 : public SkillController {
  public:
    std::array<Ref<GameObject>, 2> dropRocketPoints;
    TemplatePtr pf_airplane;

    void OnStart() override;
    void OnChoosingPosition() override;
    bool Set() override;
};

// The plane: crosses the battlefield at the marker's height from the left edge and drops a
// rocket every timePerDropRocket seconds while over the marked zone.
class Skill_03_Ariplane : public SkillController {
  public:
    Vec3 setSkillPosition;
    float damage = 0;
    float speedMove = 5;  // world units per second
    TemplatePtr pf_rocket;
    Ref<GameObject> skill_03;  // the marker's skill object
    bool isStartDropRocket = false;
    std::array<Ref<GameObject>, 2> dropRocketPoints;
    bool isCanDropRocket = false;
    float timePerDropRocket = 0.08f;

    void SetAttribute(Vec3 skillPosition, const std::array<Ref<GameObject>, 2>& points,
                      float rocketDamage, GameObject* marker);
    void OnStart() override;
    void OnUpdate() override;
    void DropRocket();
    void CollisionController(GameObject* obj) override;

  private:
    void FlyOff();
};

// One rocket: falls to its end point, then explodes, hitting every enemy entering the blast.
class Skill_03_Rocket : public SkillController {
  public:
    static constexpr const char* kAnimation = "Textures/Skills/Skill_03/SkillAnimation";

    Vec3 startPos, endPos;
    float speed = 5;  // local units per frame
    float damage = 0;
    bool isCanMove = true;

    void SetAttribute(Vec3 start, Vec3 end, float rocketDamage);
    void OnStart() override;
    void OnUpdate() override;
    void CollisionController(GameObject* obj) override;

  private:
    void Explode();
};

void RegisterSkillComponents();

}  // namespace hl
