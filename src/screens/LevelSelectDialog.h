#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"
#include "screens/DialogController.h"

namespace hl {

class Label;

// The level select opened from a level of the map: "Level <n>" with the easy and the hard
// version. Easy or Hard fly the dialog out and then play the level; Hard stays locked (the notice
// "HardModeCheck" opens on top) until every level of the game has been won. Buttons send
// "Easy", "Hard" and "Close".
class LevelSelectDialog : public DialogController {
  public:
    // Template under "UI/Dialogs/" that the map opens.
    static inline const std::string kTemplateName = "LevelSelectDialog";
    static inline const std::string kHardModeCheck = "HardModeCheck";

    Ref<Label> levelTitleLabel;  // "Title"
    int levelIndex = 0;          // copied from Config::instance when the dialog opens
    // A choice was made; further presses (a double tap, Easy then Hard) are ignored so the level
    // is started, and its energy spent, once.
    bool isChosen = false;

    void AssignObjects() override;
    void OnOpen(const std::vector<std::string>& agruments,
                std::function<void()> onCloseComplete) override;
    void Easy();
    void Hard();
    // Shows the tutorial root hidden by the level button again, then plays levelIndex.
    void Play();

    // The play step shared with Config::PLay. With energy: the doors close, the level becomes
    // the current one and "Play" loads (the battle takes the energy when it starts). Without:
    // the refill dialog opens with {"GoToLevel", "<level>"}. Ignored while doors are already
    // moving, so one choice never starts two battles; a level the selected list lacks is
    // refused with an error.
    static void PlayLevel(int level);
    // Every level of the game has been won: the hard versions are open.
    static bool IsHardModeOpen();

    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    void Choose(bool hard);
    void ShowHardLock(bool locked);
};

}  // namespace hl
