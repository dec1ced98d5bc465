#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "screens/DialogController.h"

namespace hl {

class Label;

// Shows gems and stars the caller has already paid: entry 0 of the arguments is the gem amount,
// entry 1 the star amount. Its close callback is not kept.
class GotRewardDialog : public DialogController {
  public:
    Ref<Label> gemValueLabel;
    Ref<Label> starValueLabel;

    void AssignObjects() override;
    void OnOpen(const std::vector<std::string>& agruments,
                std::function<void()> onCloseComplete) override;
};

// The reward moment both this notice and the result share: "snd_getReward" and the star burst
// "Effect_Star" at the dialog's local position, gone after 2 s.
void PlayRewardEffect(GameObject& dialog);

}  // namespace hl
