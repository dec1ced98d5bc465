#pragma once
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Label;

// The battle speed toggle on the battle screen's speed button, and a development shortcut that
// wins the level at once. The label names the speed a press switches to.
class Config : public Component {
  public:
    Ref<GameObject> speedButton;  // scene setting
    Ref<Label> speedText;         // the label inside speedButton, bound on the first frame
    bool isDobleSpeed = false;

    void ChangeSpeed();
    void IncreaseSpeed();
    void DecreaseSpeed();
    // Re-applies the chosen speed (after the pause, which froze the game).
    void CheckSpeed();
    void AutoWin();

    void Start() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    void SetText(const char* text);
};

void RegisterConfigComponents();

}  // namespace hl
