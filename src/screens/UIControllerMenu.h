#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "screens/UIController.h"

namespace hl {

class Label;

// The main menu (scene "Menu"): the upper bar with stars, gems, energy and its countdown, a title
// and a back button, over a set of full-screen panels switched by index. The upper bar is
// refreshed every frame, so what dialogs change shows at once.
class UIControllerMenu : public UIController {
  public:
    Ref<Label> starLabel;
    Ref<Label> gemLabel;
    Ref<Label> energyLabel;  // energy and cap, "3/5"
    // The switchable panels by index: 0 home, 1 units, 2 skills, 3 quests, 4 shop, 5 library.
    std::vector<Ref<GameObject>> panels;
    Ref<GameObject> backButton;
    Ref<Label> titlePanel;
    Ref<Label> timeCountdownEnergyLabel;
    Ref<GameObject> plusEnergyButton;
    int currentPanel = 0;
    std::map<int, std::string> titleOfPanel{{0, "Town Center"}, {1, "Units"}, {2, "Skills"},
                                            {3, "Quests"},      {4, "Shop"},  {5, "Library"}};

    // Switches to a panel, through the doors when isTransition; the title is titlePanelStr when
    // it is not empty, otherwise the panel's own. currentPanel changes at once.
    void OpenPanel(int index, const std::string& titlePanelStr, bool isTransition);
    // The panel buttons, dispatched on the button's name.
    void OpenPanel_OnClick(GameObject* button);
    void GoToShopButton_OnClick();
    void FillFullEnergyButton_OnClick();
    void GoToFirstMenu();
    // Back, as the back button: from a panel to the home panel, from the home panel to the title.
    void OnBack() override;

    // Minutes and seconds, both two digits: 305 -> "05:05", 600 -> "10:00".
    static std::string FormatCountdown(int seconds);

    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    void ShowPanel(int index, const std::string& titlePanelStr);
};

}  // namespace hl
