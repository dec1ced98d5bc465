#pragma once
#include <string_view>

#include "screens/DialogController.h"

namespace hl {

// Quit confirmation of the title screen. Its buttons send "Button_Onclick" with their object.
class ExitGameDialog : public DialogController {
  public:
    // "Button_Yes" quits one second of game time later and leaves the dialog open; any other
    // button closes it.
    void Button_Onclick(GameObject* go);
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace hl
