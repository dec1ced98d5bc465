#include "screens/NewSkillUnlockDialog.h"

#include "platform/ui/Widgets.h"
#include "screens/UIController.h"

namespace hl {

void NewSkillUnlockDialog::AssignObjects() {
    GameObject* skill = ScreenPart(&gameObject(), "NewSkillUnlockDialog", "Skill");
    skillTexture = Ref<Picture>(skill ? skill->GetComponent<Picture>() : nullptr);
    picture_ = skillTexture;
    isAutoPlaySound = false;
}

std::string NewSkillUnlockDialog::PicturePath(const std::string& id) const {
    return "Textures/Skills/Skill_" + id + "/Skill_" + id + "_Card";
}

}  // namespace hl
