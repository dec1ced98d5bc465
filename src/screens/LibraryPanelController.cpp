/*
 * Builds the library's enemy cards and turns a touch on one into the enemy information dialog.
 * Awake has to find the grid and the card template first, since SetListEnemyCard does nothing
 * without them. A card's object name is the link between the two halves: SetListEnemyCard writes
 * the enemy's id into it and Card_OnClick reads it back.
 */
#include "screens/LibraryPanelController.h"

#include <spdlog/spdlog.h>

#include "core/Master.h"
#include "data/EnemyDataController.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "screens/UIController.h"

namespace hl {

namespace {

constexpr const char* kEnemies = "Textures/Characters/Enemies/";

// Shows the card's picture and opens or closes its touch area.
void DressCard(GameObject* card, const std::string& picture, bool touchable,
               const std::string& title) {
    if (Picture* p = card->GetComponentInChildren<Picture>(true)) p->picture = picture;
    // Disabling the button is what keeps a locked card from opening its information; Card_OnClick
    // makes no unlock check of its own.
    if (Button* b = card->GetComponentInChildren<Button>(true)) b->SetEnabled(touchable);
    if (GameObject* name = Master::GetChildByName(card, "NameLabel"))
        if (Label* label = name->GetComponent<Label>()) label->text = title;
}

}  // namespace

void LibraryPanelController::Awake() {
    GameObject* list = ScreenPart(&gameObject(), "library panel", "ListZombies");
    enemyCardGrid = Ref<Grid>(list ? list->GetComponent<Grid>() : nullptr);
    if (list && !enemyCardGrid) spdlog::error("library panel: 'ListZombies' has no grid");
    pf_enemyCard = Master::GetGameObjectInPrefabs("UI/ZombieCard");
}

// Removes the old cards before building, or each opening would add another full set to the grid.
void LibraryPanelController::OnOpen() {
    if (Grid* grid = enemyCardGrid.Get())
        for (const auto& card : grid->gameObject().children()) Engine::Get().Destroy(card.get());
    SetListEnemyCard();
}

void LibraryPanelController::SetListEnemyCard() {
    Grid* grid = enemyCardGrid.Get();
    EnemyDataController* enemies = Master::EnemyData.Get();
    if (!grid || !pf_enemyCard) return;
    auto add = [&](const std::string& name) {
        GameObject* card = Engine::Get().Instantiate(pf_enemyCard, &grid->gameObject());
        if (card) card->name = name;
        return card;
    };
    // Without a catalogue this part is skipped and the panel shows just the final locked card.
    if (enemies && enemies->listEnemyData) {
        for (const EnemyData& enemy : *enemies->listEnemyData) {
            GameObject* card = add("EnemyCard_" + enemy.EnemyID);
            if (!card) continue;
            // An id of "3" gives "Textures/Characters/Enemies/Enemy_3", to which "/Card" or
            // "/Card_Lock" is added.
            const std::string folder = kEnemies + std::string("Enemy_") + enemy.EnemyID;
            if (EnemyDataController::IsEnemyUnlock(enemy.EnemyID))
                DressCard(card, folder + "/Card", true, enemy.EnemyName);
            else
                DressCard(card, folder + "/Card_Lock", false, "???");
        }
    }
    if (GameObject* last = add(kLastCardName))
        DressCard(last, kEnemies + std::string("Card_Lock_10"), false, "???");
    // Done once, after the last card is in, so that the layout covers them all.
    grid->Reposition();
}

void LibraryPanelController::Card_OnClick(GameObject* go) {
    GameObject* card = go ? go->parent() : nullptr;
    if (!card) return;
    // Cuts at the first underscore: "EnemyCard_3" gives "3", and an id with an underscore of its
    // own stays whole. A name without one is ignored.
    const size_t at = card->name.find('_');
    if (at == std::string::npos) return;
    UIController* ui = Master::UI.Get();
    if (!ui) return;
    ui->ShowDialog(UIController::Dialog::ListDialogs::EnemyInfoDialog, 0.4f,
                   {card->name.substr(at + 1)}, nullptr, nullptr,
                   DialogController::ShowDialogType::FromTop, true, false, true);
}

bool LibraryPanelController::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnOpen") return false;
    OnOpen();
    return true;
}

// Finds the panel among its ancestors, so cards need no link to it when they are created, and
// passes its own object, whose parent is the named card.
void EnemyCard::OnClick() {
    Master::PlaySoundButtonClick();
    if (LibraryPanelController* library =
            gameObject().GetComponentInParent<LibraryPanelController>())
        library->Card_OnClick(&gameObject());
}

bool EnemyCard::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnClick") return false;
    OnClick();
    return true;
}

}  // namespace hl
