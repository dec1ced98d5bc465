#pragma once
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Label;

// Two roles, one per scene. In the menu it remembers the level pressed on the map and opens the
// level select; its OpenEasy/OpenHard/PLay start that level without the dialog. In the battle it
// is the speed toggle on the speed button (the label names the speed a press switches to) and a
// development shortcut that wins the level at once.
class Config : public Component {
  public:
    // The last Config created (set in its creation step); the level buttons reach it here.
    static inline Ref<Config> instance;
    int levelIndex = 0;  // the level chosen on the map

    Ref<GameObject> speedButton;  // scene setting
    Ref<Label> speedText;         // the label inside speedButton, bound on the first frame
    bool isDobleSpeed = false;

    // A level button hands over its level: click sound, remember it, open the level select.
    void OpenSelectedPanel(int LevelIndex);
    void OpenEasy();
    void OpenHard();  // no lock check on this road; the dialog's Hard has it
    void PLay();

    void ChangeSpeed();
    void IncreaseSpeed();
    void DecreaseSpeed();
    // Re-applies the chosen speed (after the pause, which froze the game).
    void CheckSpeed();
    void AutoWin();

    void Awake() override;
    void Start() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    void SetText(const char* text);
};

void RegisterConfigComponents();

}  // namespace hl
