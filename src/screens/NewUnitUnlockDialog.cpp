/*
 * Supplies the unit's side of an unlock notice: the card picture's path, built from the unit's id,
 * and the display name, looked up in the unit catalogue.
 */
#include "screens/NewUnitUnlockDialog.h"

#include "core/Master.h"
#include "data/UnitDataController.h"
#include "platform/ui/Widgets.h"
#include "screens/UIController.h"

namespace hl {

void NewUnitUnlockDialog::AssignObjects() {
    GameObject* unit = ScreenPart(&gameObject(), "NewUnitUnlockDialog", "Unit");
    unitTexture = Ref<Picture>(unit ? unit->GetComponent<Picture>() : nullptr);
    picture_ = unitTexture;
    unitNameLabel = Ref<Label>(ScreenLabel(&gameObject(), "NewUnitUnlockDialog", "UnitName"));
    isAutoPlaySound = false;
}

std::string NewUnitUnlockDialog::PicturePath(const std::string& id) const {
    return "Textures/Characters/Units/Unit_" + id + "/Card";
}

void NewUnitUnlockDialog::ShowDetails(const std::string& id) {
    Label* label = unitNameLabel.Get();
    UnitDataController* units = Master::UnitData.Get();
    const UnitData* unit = units ? units->GetUnitDataByID(id) : nullptr;
    // With no catalogue or an unknown id the label keeps the text it had, and the notice can still
    // show its picture.
    if (label && unit) label->text = unit->UnitName;
}

}  // namespace hl
