/*
 * Loads the "Play" scene when an "OnTouchIn" message reaches an object with the expected name;
 * other objects ignore the touch.
 */
#include "screens/menu/ButtonController.h"

#include "platform/scene/Engine.h"

namespace hl {

void ButtonController::OnTouchIn() {
    if (gameObject().name == "Button_GoToLevel") Engine::Get().LoadScene("Play");
}

bool ButtonController::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnTouchIn") return false;
    OnTouchIn();
    return true;
}

}  // namespace hl
