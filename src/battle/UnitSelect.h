#pragma once
#include <string_view>
#include <vector>

#include "data/UnitData.h"
#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace hl {

class Label;
class Picture;
namespace render {
class Drawable;
}

// One card of the placement bar: sells one unit kind by drag and drop onto a free position.
// Re-evaluates itself every 0.2 s of game time (gold, enemy block, cooldown). A drag starts on
// "OnTouchIn" on the card and follows the finger wherever it goes through the touch router's
// Touching and TouchUp subscriptions, which only unlocked cards hold.
class UnitSelect : public Component {
  public:
    static constexpr float kCheckPeriod = 0.2f;  // seconds of game time between checks
    static constexpr Color kAffordable = Color::White();
    static constexpr Color kUnaffordable{159 / 255.0f, 159 / 255.0f, 159 / 255.0f, 1};
    static constexpr Color kPriceAffordable{1, 237 / 255.0f, 0, 1};
    static constexpr Color kPriceUnaffordable{1, 0, 0, 1};
    static constexpr Color kLockedIcon{1, 1, 1, 0.7f};

    UnitData unitData;
    bool isLock = false;
    bool isSelected = false;
    Ref<GameObject> unit;  // the unit being dragged
    TemplatePtr pf_unit;
    bool isCanSelect = false;
    bool isCountingdown = false;
    bool isDoingTutorialBuildUnit = false;          // the build-unit lesson runs on this card
    std::vector<Ref<render::Drawable>> listSprite;  // the card's pictures, tinted grey or white
    Ref<render::Drawable> iconSprite;               // child "Icon"
    Ref<GameObject> priceRoot;                      // child "Price"
    Ref<Label> priceLabel;                          // child "PriceLabel"
    Ref<Picture> countdown;                         // child "BGCountdown", the cooldown sweep
    Ref<GameObject> blockByZombie;                  // child "BlockByEnemy"

    // Binds the card to its children and starts it; once, after unitData and isLock are set.
    void SetInfo();
    void CheckCanSelect();
    void OnTouchIn();
    void OnTouching();
    void OnTouchUp();
    // Shows the free positions and creates the unit at the finger.
    void CreateUnit();
    // The purchase cooldown: the sweep runs for TimeCountdownSelect / 2 seconds of game time.
    void StartCountdown();

    bool OnMessage(std::string_view name, const MessageArg& arg) override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Tint(Color sprites, Color price);
    bool PlaceOn(GameObject* position);
    bool IsBuildUnitLessonRunning() const;
    void EndCountdown();
};

void RegisterUnitSelectComponents();

}  // namespace hl
