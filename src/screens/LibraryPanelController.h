#pragma once
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace hl {

class Grid;

// The main menu's enemy library: one card per kind of the enemy catalogue, in catalogue order,
// showing the kind's picture once the player has met it and a locked picture before, then one
// more locked card ("EnemyCard_10", the kinds still to come). A met card opens the enemy
// information dialog. The cards are rebuilt whenever the menu sends "OnOpen", so a kind met in
// the last battle shows unlocked at once.
class LibraryPanelController : public Component {
  public:
    static constexpr const char* kLastCardName = "EnemyCard_10";

    Ref<Grid> enemyCardGrid;   // the grid of the descendant "ListZombies"
    TemplatePtr pf_enemyCard;  // "UI/ZombieCard"

    void OnOpen();
    void SetListEnemyCard();
    // `go` is a card's touched part; its parent is named "EnemyCard_" + the enemy's id.
    void Card_OnClick(GameObject* go);

    void Awake() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

// On the touched part of a library card.
class EnemyCard : public Component {
  public:
    void OnClick();
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace hl
