#include "screens/NewSkillUnlockDialog.h"

#include "platform/scene/Resources.h"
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
    const std::string folder = "Textures/Skills/Skill_" + id + "/Skill_" + id;
    // A skill drawn without a card of its own still shows its icon.
    if (!Resources::LoadPicture(folder + "_Card")) return folder + "_Icon";
    return folder + "_Card";
}

}  // namespace hl
