/*
 * Keeps two separate records of the battlefield: the characters in each lane, and the unit
 * standing on each placement position. SetLane builds the lanes and their positions from
 * templates; the other methods show, colour, fill and free positions or add, remove and look up
 * characters. Freeing a position does not take its unit out of the lane, nor the reverse, so a
 * unit that leaves needs both calls. Objects are held by Ref and read as empty once destroyed, and
 * the lookups by tag also pass over those about to go.
 */
#include "battle/LaneController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "battle/LevelController.h"
#include "core/Master.h"
#include "core/TouchController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {

constexpr Color kPositionUnderFinger{0, 1, 1, 1};

// An object whose destruction is requested counts as gone already: it leaves at the end of the
// frame, and the end-of-level test may run in between.
GameObject* Existing(const Ref<GameObject>& r) {
    GameObject* o = r.Get();
    return o && !o->destroyRequested() ? o : nullptr;
}

// Looks at direct children only and stops at the first one named Icon; a position without one
// keeps its look.
void SetIconColor(GameObject* position, const Color& color) {
    for (auto& child : position->children()) {
        if (child->name != "Icon") continue;
        if (auto* sprite = child->GetComponent<SpriteRenderer>()) sprite->color = color;
        return;
    }
}

}  // namespace

void LaneController::Awake() { registry::PublishFillIfEmpty(Master::Lane, this); }

void LaneController::SetLane(int maxLane, int maxPositionInLane) {
    GameObject* root = unitsPositionRoot.Get();
    if (!root) {
        spdlog::error("lanes: no unitsPositionRoot is set; the battlefield has no lanes");
        return;
    }
    TemplatePtr laneTemplate = Master::GetGameObjectInPrefabs("UnitPosition/Lane");
    TemplatePtr positionTemplate = Master::GetGameObjectInPrefabs("UnitPosition/Position");
    Grid* grid = root->GetComponent<Grid>();
    Engine& engine = Engine::Get();
    for (int i = 1; i <= maxLane; ++i) {
        // Lanes are numbered from 1. Characters have to enter after this call, since whatever a
        // lane's list held before is dropped.
        listLanes[i].clear();
        GameObject* lane = engine.Instantiate(laneTemplate, root);
        // A lane that cannot be created gets no positions and no positionOfLane entry, but its
        // character list still works.
        if (!lane) continue;
        lane->name = "Lane_" + std::to_string(i);
        if (grid) grid->Reposition();
        positionOfLane[i] = Ref<GameObject>(lane);
        for (int j = 1; j <= maxPositionInLane; ++j) {
            GameObject* position = engine.Instantiate(positionTemplate, lane);
            if (!position) continue;
            // An empty second Ref marks the position as free.
            listUnitAtPosition.emplace_back(Ref<GameObject>(position), Ref<GameObject>());
            position->SetActive(false);
        }
        // The lane template lays its positions along the lane.
        if (Grid* laneGrid = lane->GetComponent<Grid>()) laneGrid->Reposition();
    }
}

void LaneController::ShowUnitPositionsAvailable() {
    for (auto& [position, unit] : listUnitAtPosition) {
        GameObject* p = position.Get();
        if (!p) continue;
        p->SetActive(true);
        // A position whose unit is destroyed or about to be is offered again, even if
        // RemoveUnitAtPosition was never called for it.
        if (Existing(unit)) p->SetActive(false);
    }
}

void LaneController::HideUnitPosition() {
    for (auto& entry : listUnitAtPosition)
        if (GameObject* p = entry.first.Get()) p->SetActive(false);
}

void LaneController::ChangeColorPosition() {
    TouchController* touch = Master::Touch.Get();
    if (!touch) return;
    // The last object under the finger decides: an earlier match is painted white again.
    for (const Ref<GameObject>& hit : touch->listGameObjectsAtMousePosition) {
        GameObject* obj = hit.Get();
        for (auto& entry : listUnitAtPosition) {
            GameObject* p = entry.first.Get();
            if (!p) continue;
            // Each hit repaints all positions, so the order of the list matters: a position
            // followed by some other object ends up white.
            SetIconColor(p, p == obj ? kPositionUnderFinger : Color::White());
        }
    }
}

// Replaces a unit already recorded there without asking, so the caller has to make sure the
// position is free. The position must not be null, because an entry whose position has been
// destroyed compares equal to null.
void LaneController::SetUnitAtPosition(GameObject* position, GameObject* unit) {
    for (auto& entry : listUnitAtPosition)
        if (entry.first.Get() == position) {
            entry.second = Ref<GameObject>(unit);
            return;
        }
    spdlog::warn("lanes: SetUnitAtPosition on an object that is not a unit position");
}

void LaneController::RemoveUnitAtPosition(GameObject* position) {
    for (auto& entry : listUnitAtPosition)
        if (entry.first.Get() == position) entry.second.Reset();
}

void LaneController::SetCharacterAtLane(GameObject* character, int lane) {
    // An unknown lane number gets its list here. Nothing filters duplicates: a character entered
    // twice needs two removals.
    listLanes[lane].emplace_back(character);
}

void LaneController::RemoveCharacterAtLane(int lane, GameObject* obj) {
    auto it = listLanes.find(lane);
    if (it == listLanes.end()) return;
    auto& list = it->second;
    // Compares the plain pointer rather than using Existing, so a character whose destruction is
    // already requested can still be taken out. Once it is really gone its Ref reads null and no
    // longer matches.
    auto found = std::find_if(list.begin(), list.end(),
                              [obj](const Ref<GameObject>& r) { return r.Get() == obj; });
    if (found != list.end()) list.erase(found);
}

// Hands out the live list, creating an empty one for an unknown lane. It may hold empty Refs, and
// adding or removing characters while walking through it invalidates the iterators.
std::vector<Ref<GameObject>>& LaneController::GetCharactersInLane(int lane) {
    return listLanes[lane];
}

// The result is a copy made of plain pointers, which do not notice a later destruction: use it at
// once and do not store it.
std::vector<GameObject*> LaneController::GetCharactersInLaneByTag(int lane, std::string_view tag) {
    std::vector<GameObject*> found;
    auto it = listLanes.find(lane);
    if (it == listLanes.end()) return found;
    for (const Ref<GameObject>& r : it->second)
        if (GameObject* o = Existing(r); o && o->CompareTag(tag)) found.push_back(o);
    return found;
}

bool LaneController::isExistCharacterByTagInLane(int lane, std::string_view tag) {
    auto it = listLanes.find(lane);
    if (it == listLanes.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [tag](const Ref<GameObject>& r) {
        GameObject* o = Existing(r);
        return o && o->CompareTag(tag);
    });
}

// Only lanes 1 to NumberOfLanes are searched, so a character entered under another number is not
// seen. Without a level controller the count is 0 and the answer is false, which
// GameplayController::IsVictory reads as no enemy left.
bool LaneController::isExistCharacterByTagInAllLane(std::string_view tag) {
    LevelController* level = Master::Level.Get();
    const int lanes = level ? level->currentLevelData.NumberOfLanes : 0;
    for (int i = 1; i <= lanes; ++i)
        if (isExistCharacterByTagInLane(i, tag)) return true;
    return false;
}

// Exposing unitsPositionRoot as a field lets scene data set it; SetLane builds nothing while it is
// empty.
void RegisterLaneComponents() {
    ComponentRegistry::Get()
        .Register<LaneController>("LaneController")
        .Field("unitsPositionRoot", &LaneController::unitsPositionRoot);
}

}  // namespace hl
