#pragma once
#include <string>

#include "screens/UnlockNoticeDialog.h"

namespace hl {

// Announces a newly unlocked skill with its card picture (part "Skill"), or its icon when it has
// no card.
class NewSkillUnlockDialog : public UnlockNoticeDialog {
  public:
    Ref<Picture> skillTexture;

    void AssignObjects() override;

  protected:
    const char* LogPrefix() const override { return "SkillUnlock "; }
    std::string PicturePath(const std::string& id) const override;
};

}  // namespace hl
