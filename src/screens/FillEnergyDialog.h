#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "screens/DialogController.h"

namespace hl {

class Label;

// Buys a full energy bar with gems, then goes on where the player was heading. Arguments: none
// (the menu's plus button: nothing further), {"GoToLevel", "<level>"} (start that level) or
// {"ReplayScene"} (load the current scene again). Short of gems, it sends the player to the shop.
// Buttons send "UseGemButton_OnClick", "CloseButton_OnClick" and "InviteFriendButton_OnClick".
class FillEnergyDialog : public DialogController {
  public:
    int gemRequire = 0;        // price of the refill in gems
    int energyNeedToFill = 0;  // energy points missing
    Ref<Label> gemLabel;       // "GemValue"
    std::vector<std::string> agruments;
    Ref<Label> ownedGemsLabel;  // "OwnedGems": the player's gems, next to the price
    // A button has been answered; later presses (a double tap while the dialog flies out) do
    // nothing, so a refill is paid once and its road is taken once.
    bool isAnswered = false;

    void AssignObjects() override;
    // Prices the refill from the missing energy (the close callback is not kept).
    void OnOpen(const std::vector<std::string>& agruments,
                std::function<void()> onCloseComplete) override;
    // Short of gems: charges nothing, closes and opens the shop (the menu's panel 4; from a
    // battle the menu is loaded on it). Otherwise fills the energy, takes the gems and closes,
    // then continues as the arguments say.
    void UseGemButton_OnClick();
    // Closes; in a battle (a replay without energy) the player goes back to the menu.
    void CloseButton_OnClick();
    void InviteFriendButton_OnClick() {}

    // Back answers as the close button does, so a frozen battle is not left behind.
    void OnBack() override { CloseButton_OnClick(); }
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace hl
