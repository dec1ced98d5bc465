#pragma once
#include <functional>
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Label;
class Picture;

// One level on the map (template "UI/LevelButton"): its number, its background (playable or
// locked) and its star rating. Every won level and the next one are playable; a locked button
// loses its touch parts and is hidden.
class LevelButton : public Component {
  public:
    static constexpr const char* kPlayableBackground = "Textures/UI/Menu/Buttons/BG_LevelButton";
    static constexpr const char* kLockedBackground =
        "Textures/UI/Menu/Buttons/BG_LevelButton_Inactive";
    static constexpr const char* kStarsPrefix = "Textures/UI/Menu/Stars/";
    // The dialog a press opens, a template under "UI/Dialogs/".
    static constexpr const char* kLevelSelectDialog = "LevelSelectDialog";

    int levelIndex = 0;
    bool isActive = false;
    Ref<Picture> bgTexture;
    Ref<Picture> starTexture;
    Ref<Label> levelIndexLabel;

    // The level selection a press hands the level to. While it is empty the press opens the
    // level-select dialog through the scene's screen controller, without the level.
    static inline std::function<void(int levelIndex)> openSelectedPanel;

    // Binds the parts and shows the level's state from the level progress.
    void SetAttribute(int levelIndex);
    void onClick();

    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace hl
