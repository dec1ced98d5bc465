// Temporary: weak stand-ins for the members of the lanes, the battle, the battle screen and the
// enemies that the units call, so the branch links before those land. Any real definition
// replaces them; this file goes when they are all in.
#include <algorithm>

#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "screens/UIControllerGameplay.h"

namespace hl {

[[gnu::weak]] void LaneController::Awake() {}

[[gnu::weak]] std::vector<GameObject*> LaneController::GetCharactersInLaneByTag(
    int lane, std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& r : listLanes[lane])
        if (GameObject* o = r.Get(); o && o->CompareTag(tag)) out.push_back(o);
    return out;
}

[[gnu::weak]] void LaneController::RemoveCharacterAtLane(int lane, GameObject* obj) {
    auto& list = listLanes[lane];
    auto it = std::find_if(list.begin(), list.end(), [obj](auto& r) { return r.Raw() == obj; });
    if (it != list.end()) list.erase(it);
}

[[gnu::weak]] void GameplayController::Awake() {}
[[gnu::weak]] void GameplayController::Start() {}
[[gnu::weak]] void GameplayController::OnDestroy() {}
[[gnu::weak]] void GameplayController::CheckLevelComplete() {}

[[gnu::weak]] void UIControllerGameplay::HightlightUnitDeadLabel() {}

[[gnu::weak]] void EnemyController::GetHit(float, bool) {}
[[gnu::weak]] void EnemyController::GetFreeze(float) {}

}  // namespace hl
