// Weak stand-ins for the lane, battle and battle-screen operations that the enemies call, so that
// the enemies build, run and can be tested before those controllers are written. The real
// definitions are strong and replace these at link time; delete this file once they exist.
#include <algorithm>

#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "core/Master.h"
#include "screens/UIControllerGameplay.h"

#define HL_STAND_IN __attribute__((weak))

namespace hl {

HL_STAND_IN void LaneController::Awake() { registry::PublishFillIfEmpty(Master::Lane, this); }

HL_STAND_IN void LaneController::SetCharacterAtLane(GameObject* character, int lane) {
    listLanes[lane].push_back(Ref<GameObject>(character));
}

HL_STAND_IN void LaneController::RemoveCharacterAtLane(int lane, GameObject* obj) {
    auto& list = listLanes[lane];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [obj](const Ref<GameObject>& r) { return !r || r.Get() == obj; }),
               list.end());
}

HL_STAND_IN std::vector<Ref<GameObject>>& LaneController::GetCharactersInLane(int lane) {
    return listLanes[lane];
}

HL_STAND_IN std::vector<GameObject*> LaneController::GetCharactersInLaneByTag(
    int lane, std::string_view tag) {
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& r : listLanes[lane])
        if (GameObject* o = r.Get(); o && o->CompareTag(tag)) out.push_back(o);
    return out;
}

HL_STAND_IN bool LaneController::isExistCharacterByTagInLane(int lane, std::string_view tag) {
    return !GetCharactersInLaneByTag(lane, tag).empty();
}

HL_STAND_IN void GameplayController::Awake() {
    registry::PublishFillIfEmpty(Master::Gameplay, this);
}
HL_STAND_IN void GameplayController::Start() {}
HL_STAND_IN void GameplayController::OnDestroy() {}
HL_STAND_IN void GameplayController::CheckLevelComplete() {}

HL_STAND_IN void UIControllerGameplay::SetNewEnemy(const std::string&) {}

}  // namespace hl
