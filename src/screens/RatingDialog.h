#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/DialogController.h"

namespace hl {

class Master;

// Asks for a store rating after some victories. Plays its own sound instead of the show/hide one.
// "YesButton_OnClick" opens the store page; any other button of the template sends "Close".
class RatingDialog : public DialogController {
  public:
    void OnAwake() override;
    // Stores the close callback (the caller's continuation) and plays "snd_specialDialog".
    void OnOpen(const std::vector<std::string>& agruments,
                std::function<void()> onCloseComplete) override;
    // Remembers the rating for good, opens the store page of the game and closes; the stored
    // continuation runs after the fly-out.
    void YesButton_OnClick();
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

// The rating rule: unless the player already followed the request, the dialog is due when the
// count of completed levels is a multiple of master.timesLevelCompleteToShowRatingDialog (with an
// interval of 0, only at 0). When due it opens the dialog (0.3 s, from the top, touch blocked,
// highlighted) and actionAfterClose runs when it closes; otherwise actionAfterClose runs at once.
bool IsRatingDialogDue(int timesLevelComplete, int interval, bool isClickedRating);
void ShowRatingDialogIfDue(Master& master, std::function<void()> actionAfterClose);

}  // namespace hl
