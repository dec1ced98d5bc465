#pragma once
#include <string>

#include "screens/UnlockNoticeDialog.h"

namespace hl {

class Label;

// Announces a newly unlocked unit with its card picture (part "Unit") and name (part "UnitName").
class NewUnitUnlockDialog : public UnlockNoticeDialog {
  public:
    Ref<Picture> unitTexture;
    Ref<Label> unitNameLabel;

    void AssignObjects() override;

  protected:
    const char* LogPrefix() const override { return "UnitUnlock "; }
    std::string PicturePath(const std::string& id) const override;
    void ShowDetails(const std::string& id) override;
};

}  // namespace hl
