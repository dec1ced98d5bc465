#pragma once
#include <functional>
#include <string>

#include "screens/UIController.h"

namespace hl {

// The battle screen. For now it carries the gold and lost-units counters, the speed button and
// the level title; the full HUD grows here.
class UIControllerGameplay : public UIController {
  public:
    // First meeting with an enemy kind (called 2.5 s after such an enemy appears).
    void SetNewEnemy(const std::string& enemyID);
    // Flashes the lost-units counter (a unit died).
    void HightlightUnitDeadLabel();
    // Shows the level title, then runs onDone.
    void ShowLevelTitle(std::function<void()> onDone);
    // The total-gold label: coins glide to it.
    GameObject* TotalGoldLabel() const;
};

void RegisterGameplayScreenComponents();

}  // namespace hl
