#pragma once
#include "data/UnitData.h"
#include "platform/scene/GameObject.h"

namespace hl {

// One card of the placement bar: sells one unit kind by drag and drop onto a free position.
class UnitSelect : public Component {
  public:
    UnitData unitData;
    bool isLock = false;
    bool isSelected = false;
    bool isCanSelect = false;
    bool isCountingdown = false;

    // Binds the card to its children and starts it; once, after unitData and isLock are set.
    void SetInfo();
};

void RegisterUnitSelectComponents();

}  // namespace hl
