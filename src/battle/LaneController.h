#pragma once
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

// Geometry and occupancy of the battlefield: builds the lanes and their unit positions, shows
// and tints the free positions during a drag, and keeps per lane the characters (units and
// enemies) on it, in order of arrival. One per battle scene; fills Master::Lane if empty.
class LaneController : public Component {
  public:
    Ref<GameObject> unitsPositionRoot;  // scene setting: parent of the lanes, carries a Grid
    std::map<int, Ref<GameObject>> positionOfLane;          // lane number (1-based) -> lane
    std::map<int, std::vector<Ref<GameObject>>> listLanes;  // lane number -> characters
    std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> listUnitAtPosition;  // position, unit

    void SetLane(int maxLane, int maxPositionInLane);
    void ShowUnitPositionsAvailable();
    void HideUnitPosition();
    void ChangeColorPosition();
    void SetUnitAtPosition(GameObject* position, GameObject* unit);
    void RemoveUnitAtPosition(GameObject* position);
    void SetCharacterAtLane(GameObject* character, int lane);
    void RemoveCharacterAtLane(int lane, GameObject* obj);
    // The lane's own list (an empty list for a lane that was never built).
    std::vector<Ref<GameObject>>& GetCharactersInLane(int lane);
    // Objects of the lane that still exist and carry the tag, in list order.
    std::vector<GameObject*> GetCharactersInLaneByTag(int lane, std::string_view tag);
    bool isExistCharacterByTagInLane(int lane, std::string_view tag);
    bool isExistCharacterByTagInAllLane(std::string_view tag);

    void Awake() override;
};

void RegisterLaneComponents();

}  // namespace hl
