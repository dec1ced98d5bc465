#include "screens/NewSkillUnlockDialog.h"

#include "core/Master.h"
#include "platform/ui/Widgets.h"

namespace hl {

void NewSkillUnlockDialog::AssignObjects() {
    GameObject* skill = Master::GetChildByName(&gameObject(), "Skill");
    skillTexture = Ref<Picture>(skill ? skill->GetComponent<Picture>() : nullptr);
    picture_ = skillTexture;
    isAutoPlaySound = false;
}

std::string NewSkillUnlockDialog::PicturePath(const std::string& id) const {
    return "Textures/Skills/Skill_" + id + "/Skill_" + id + "_Card";
}

}  // namespace hl
