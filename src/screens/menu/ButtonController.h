#pragma once
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

// A touch shortcut: an object named "Button_GoToLevel" that the finger touches loads the battle
// scene at once, without the doors.
class ButtonController : public Component {
  public:
    void OnTouchIn();
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace hl
