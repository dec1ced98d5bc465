/*
 * Loads the level catalogue, looks levels up by number and keeps the player's progress in the
 * preferences store. Awake publishes the controller and loads it; from then on lastLevel mirrors
 * its stored value, and SetLastLevel updates both and passes the new value to the quests. Stars
 * are not cached but read from the store on each request.
 */
#include "data/LevelDataController.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/Master.h"
#include "data/CatalogueLoader.h"
#include "data/QuestDataController.h"
#include "platform/store/Prefs.h"

namespace hl {

int LevelDataController::PublishedLastLevel() {
    LevelDataController* levels = Master::LevelData.Get();
    return levels ? levels->lastLevel : 0;
}

namespace {

constexpr const char* kLastLevelKey = "LastLevel";
constexpr const char* kLastLevelQuest = "02";

std::string StarKey(int level) { return "StarAtLevel_" + std::to_string(level); }

// Lookup goes by position, so the numbers are made to agree with it; the normal and hard lists
// each start at 1.
void Renumber(std::vector<LevelData>& levels) {
    for (size_t i = 0; i < levels.size(); ++i) levels[i].LevelIndex = static_cast<int>(i) + 1;
}

}  // namespace

void LevelDataController::Awake() {
    registry::PublishFillIfEmpty(Master::LevelData, this);
    LoadLevelData();
}

void LevelDataController::OnDestroy() {
    StopAllRoutines();
    CancelInvoke();
}

void LevelDataController::LoadLevelData() {
    if (LoadCatalogue(kResourcePath, LevelDataCollection::kRootName, levelDataCollection)) {
        Renumber(levelDataCollection->ListLevelData);
        Renumber(levelDataCollection->ListLevelDataHard);
    }
    // Read even when the catalogue failed to load, so progress does not depend on the document.
    lastLevel = Prefs::GetInt(kLastLevelKey, 0);
}

LevelData* LevelDataController::GetLevelDataByIndex(int levelIndex) {
    const char* listName = Master::isHardMode ? "hard" : "normal";
    if (!levelDataCollection) {
        spdlog::error("Level {} ({}) requested but the level catalogue '{}' is empty", levelIndex,
                      listName, kResourcePath);
        return nullptr;
    }
    std::vector<LevelData>& levels = Master::isHardMode ? levelDataCollection->ListLevelDataHard
                                                        : levelDataCollection->ListLevelData;
    if (levelIndex < 1 || static_cast<size_t>(levelIndex) > levels.size()) {
        spdlog::error("Level {} does not exist in the {} level list of '{}', which holds {} levels",
                      levelIndex, listName, kResourcePath, levels.size());
        return nullptr;
    }
    // Points into the loaded collection, so another LoadLevelData, which discards that collection
    // first, leaves the pointer dangling.
    return &levels[static_cast<size_t>(levelIndex) - 1];
}

int LevelDataController::LastLevelOfGame() const {
    if (!levelDataCollection) return totalLevel;
    const int count = static_cast<int>(levelDataCollection->ListLevelData.size());
    // With totalLevel 40, a list of 25 levels gives 25, while an empty list or one of 60 gives 40.
    return count > 0 && count < totalLevel ? count : totalLevel;
}

int LevelDataController::GetStarAtLevel(int level) const {
    return Prefs::GetInt(StarKey(level), 0);
}

void LevelDataController::SetStarAtLevel(int level, int star) {
    Prefs::SetInt(StarKey(level), star);
    Prefs::Save();
}

void LevelDataController::SetLastLevel(int level) {
    // Replaying level 3 with lastLevel at 5 ends here: nothing is stored and the quest is not
    // notified.
    if (level <= lastLevel) return;
    lastLevel = level;
    Prefs::SetInt(kLastLevelKey, lastLevel);
    Prefs::Save();
    if (QuestDataController* quests = Master::QuestData.Get()) {
        quests->SetProgressValue(kLastLevelQuest, lastLevel);
    }
}

int LevelDataController::GetTotalStarAtLevelsGot() const {
    int total = 0;
    // Stars stored for a level above lastLevel are left out of the sum, and a level without an
    // entry adds 0.
    for (int level = 1; level <= lastLevel; ++level) total += GetStarAtLevel(level);
    return total;
}

bool LevelDataController::Save(const LevelDataCollection& collection) const {
    return SaveCatalogue(collection, LevelDataCollection::kRootName,
                         CatalogueSaveTarget(kSavePath));
}

}  // namespace hl
