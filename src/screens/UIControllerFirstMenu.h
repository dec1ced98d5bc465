#pragma once
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "screens/UIController.h"

namespace hl {

class Picture;

// The title screen (scene "FirstMenu"): play, rate, more games, exit, and the sound and music
// switches. Its buttons send "Button_OnClick" and "ToggleAudioSettingButton_OnClick" to the
// object carrying this controller, with the pressed button's object as the argument.
class UIControllerFirstMenu : public UIController {
  public:
    // The switches "Sound" and "Music"; each has a child "X" shown while that channel is off.
    Ref<Picture> soundTexture;
    Ref<Picture> musicTexture;

    // Dispatches on the pressed object's name, after the click sound.
    void Button_OnClick(GameObject* go);
    void ToggleAudioSettingButton_OnClick(GameObject* go);
    // Shows each "X" exactly when its channel is off.
    void SetSettings();

    // Back on the title asks whether to quit.
    void OnBack() override;
    void OnAwake() override;
    void OnStart() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    void OpenExitDialog();
};

}  // namespace hl
