#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"
#include "screens/DialogController.h"

namespace hl {

class Button;
class Label;

// The free reward dialog, opened from the home panel: the free reward with a button that reads
// "Get" while it can be taken and counts down otherwise, and the share reward, shown only (its
// button just closes the dialog). Taking the reward grants it once the dialog has closed and
// shows the reward notice.
class FreeRewardDialog : public DialogController {
  public:
    Ref<GameObject> getRandomRewardButton;
    Ref<Label> getRandomRewardStatusLabel;
    Ref<GameObject> shareFacebookButton;
    Ref<GameObject> randomRewardRoot;
    Ref<GameObject> shareFacebookRewardRoot;
    Ref<Label> randomRewardGemLabel;
    Ref<Label> randomRewardStarLabel;
    Ref<Label> shareFacebookRewardGemLabel;
    Ref<Label> shareFacebookRewardStarLabel;
    Ref<GameObject> valuesRandomReward;
    Ref<GameObject> valuesShareFacebookReward;
    Ref<GameObject> titleRandomReward;
    Ref<GameObject> titleShareFacbookReward;

    std::array<int, 2> currentRandomReward{0, 0};  // gems, stars
    std::array<int, 2> currentShareFacebookReward{0, 0};

    void SetRandomReward();
    void SetShareFacebookReward();
    // Refreshes both offers; runs on the first frame and then every real second.
    void CheckTime();
    void GetRewardButton_OnClick();
    void GetFacebookShareRewardButton_OnClick();

    // The countdown text: minutes and seconds, two digits each (900 -> "15:00", 65 -> "01:05").
    static std::string FormatRemaining(int seconds);

    void AssignObjects() override;
    void OnStart() override;
    void OnUpdate() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    float sinceCheck_ = 0;  // real seconds since the last CheckTime
    bool isTaking_ = false;
};

}  // namespace hl
