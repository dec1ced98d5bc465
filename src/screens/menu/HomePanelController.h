#pragma once
#include <functional>
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Picture;
class ScrollView;

// The home panel of the main menu: the scrolling level map with one slot per level, the sound and
// music switches, the free-reward button and the quest alert. The level buttons are rebuilt each
// time the menu shows the panel ("OnOpen"), so a battle's stars and unlocks show on return.
class HomePanelController : public Component {
  public:
    // The map's content stays between these horizontal positions (its slot layout sets them).
    static constexpr float kScrollStart = -54.0f;
    static constexpr float kScrollEnd = -2229.0f;
    // With this many levels won the map scrolls to the next level when the panel opens.
    static constexpr int kLevelsBeforeAutoScroll = 12;
    static constexpr float kAutoScrollStrength = 100.0f;
    static constexpr const char* kLevelButtonTemplate = "UI/LevelButton";
    static constexpr const char* kSlotButtonPrefix = "LevelSelect_";

    // The free reward and the quests plug in here; while a hook is empty its badge stays hidden.
    struct Features {
        static inline std::function<int()> levelCanGetFreeReward;
        static inline std::function<bool()> isCanGetFreeReward;
        static inline std::function<bool()> isHaveQuestComplete;
        static void Reset();
    };

    Ref<GameObject> freeReward;
    Ref<GameObject> freeRewardTitle;
    Ref<GameObject> levelButtons;
    Ref<ScrollView> levelSelectPanel;
    Ref<Picture> soundTexture;
    Ref<Picture> musicTexture;
    Ref<GameObject> alertQuestCompleteIcon;

    void OnOpen();
    void SetLevelButton();
    void SetSettings();
    void CheckAlertQuestComplete();
    void CheckFreeReward();
    void FreeRewardButton_OnClick();
    void ToggleAudioSettingButton_OnClick(GameObject* go);

    void Awake() override;
    void Start() override;
    // Keeps the map inside its scroll range.
    void Update() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    bool shortDocumentLogged_ = false;
};

}  // namespace hl
