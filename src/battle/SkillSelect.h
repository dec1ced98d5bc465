#pragma once
#include "data/SkillData.h"
#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace hl {

class Picture;
class SkillController;
namespace render {
class Drawable;
}

// One card of the skill bar. A press on the card creates the skill's object at the finger; the
// touch router's Touching and TouchUp subscriptions (held by unlocked cards only) move it and
// place it on release, after which the card rests TimeCountdown / 2 seconds of game time.
class SkillSelect : public Component {
  public:
    static constexpr Color kLockedIcon{1, 1, 1, 0.7f};
    static constexpr const char* kLockPicture = "Textures/Skills/skill_locked";

    SkillData skillData;
    Ref<render::Drawable> icon;  // child "Icon"
    Ref<Picture> countdown;      // child "Countdown", the cooldown sweep
    bool isCountingdown = false;
    bool isSelected = false;
    bool isCanSelect = false;
    bool isLock = false;
    TemplatePtr pf_skill;
    Ref<GameObject> skill;  // the skill object being placed

    // Binds the card to its children and subscribes it; once, after skillData and isLock are set.
    void SetInfo();
    void OnTouchIn();
    void OnTouching();
    void OnTouchUp();
    void StartCountdown();

    void Start() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
    void OnDestroy() override;

  private:
    SkillController* Placing();
    void EndCountdown();
};

void RegisterSkillSelectComponents();

}  // namespace hl
