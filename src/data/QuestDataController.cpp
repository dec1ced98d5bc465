/*
 * Combines the quest definitions of the document with the progress kept in the preferences store.
 * A load filters the parsed quests, copies them and grows the copy's targets and rewards by the
 * claimed steps, so documentQuests_ stays at base values. The setters write to the store alone;
 * loaded records show a change only after the next LoadQuestData, which isHaveQuestComplete runs
 * by itself. Counters and steps are keyed by identifier and can be read and written without a
 * loaded catalogue.
 */
#include "data/QuestDataController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/Master.h"
#include "data/CatalogueLoader.h"
#include "data/LevelDataController.h"
#include "platform/scene/Resources.h"
#include "platform/store/Prefs.h"

namespace hl {

namespace {

// Saved progress is found by this name, so a changed prefix would make existing counters read as
// 0.
std::string ProgressKey(std::string_view id) {
    return "CurrentProgressValueQuest_" + std::string(id);
}
std::string StepKey(std::string_view id) { return "CurrentStepQuest_" + std::string(id); }

bool IsKnownID(std::string_view id) {
    const auto& ids = QuestDataController::kQuestIDs;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The quotes keep an empty identifier visible in the log: "11" and "" become '11', ''.
std::string Join(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "'" : ", '") + id + "'";
    return out;
}

// Keeps the first quest of every known identifier; one error line per kind of problem, naming
// the identifiers, so the designer sees what to fix.
void DropBadQuests(std::vector<QuestData>& quests) {
    std::vector<std::string> unknown, repeated, missing;
    std::set<std::string> seen;
    std::vector<QuestData> kept;
    // Only kept quests are moved from, and insert has copied the identifier by then, so `seen`
    // still serves the missing check below.
    for (QuestData& quest : quests) {
        if (!IsKnownID(quest.QuestID)) {
            unknown.push_back(quest.QuestID);
        } else if (!seen.insert(quest.QuestID).second) {
            repeated.push_back(quest.QuestID);
        } else {
            kept.push_back(std::move(quest));
        }
    }
    for (std::string_view id : QuestDataController::kQuestIDs)
        if (!seen.count(std::string(id))) missing.emplace_back(id);
    quests = std::move(kept);

    const auto path = QuestDataController::kResourcePath;
    if (!unknown.empty())
        spdlog::error(
            "Quest document '{}': unknown quest identifier {} left out (the game feeds "
            "only \"01\" to \"10\")",
            path, Join(unknown));
    if (!repeated.empty())
        spdlog::error(
            "Quest document '{}': quest identifier {} listed more than once; only the "
            "first is used",
            path, Join(repeated));
    if (!missing.empty())
        spdlog::error("Quest document '{}': no quest {}; it is not shown, its counter still counts",
                      path, Join(missing));
}

// The fraction is dropped: a grown value of 12.9 becomes 12. Callers pass the base value, so these
// losses do not add up from step to step.
int Grown(int base, int step, float percent) {
    return static_cast<int>(Master::IncreaseValues(static_cast<float>(base), step, percent));
}

}  // namespace

void QuestDataController::Awake() {
    registry::PublishFillIfEmpty(Master::QuestData, this);
    LoadQuestData();
}

void QuestDataController::Start() {
    // Without the level catalogue the sum is unknown; leaving the counter is better than
    // writing a false 0 over it.
    if (LevelDataController* levels = Master::LevelData.Get())
        SetProgressValue(kStarSumQuest, levels->GetTotalStarAtLevelsGot());
}

void QuestDataController::LoadQuestData() {
    std::optional<std::string> text = Resources::LoadText(kResourcePath);
    // An unreadable document gives no text, which equals the initial lastText_; without
    // parsedOnce_ the loader would not run for it even once.
    if (!parsedOnce_ || text != lastText_) {
        parsedOnce_ = true;
        lastText_ = std::move(text);
        if (LoadCatalogue(kResourcePath, QuestDataCollection::kRootName, documentQuests_))
            DropBadQuests(documentQuests_->ListQuestData);
    }
    // Each load starts again from the base values; growing the previous result would apply the
    // claimed steps a second time.
    questDataCollection = documentQuests_;
    if (!questDataCollection) return;
    for (QuestData& quest : questDataCollection->ListQuestData) {
        const int step = GetCurrentStep(quest.QuestID);
        quest.RequireValue.Value =
            Grown(quest.RequireValue.Value, step, quest.RequireValue.PercentIncreasePerStep);
        quest.Reward.Star = Grown(quest.Reward.Star, step, quest.Reward.PercentIncreasePerStep);
        quest.Reward.Gem = Grown(quest.Reward.Gem, step, quest.Reward.PercentIncreasePerStep);
        quest.CurrentStep = step;
        quest.CurrentProgressValue = GetCurrentProgressValue(quest.QuestID);
    }
}

// The pointer leads into questDataCollection, so it must not be kept across LoadQuestData or
// isHaveQuestComplete, which replace the collection.
QuestData* QuestDataController::GetQuestDataByID(std::string_view id) {
    if (!questDataCollection) return nullptr;
    for (QuestData& quest : questDataCollection->ListQuestData)
        if (quest.QuestID == id) return &quest;
    return nullptr;
}

int QuestDataController::GetCurrentProgressValue(std::string_view questID) {
    return Prefs::GetInt(ProgressKey(questID), 0);
}

int QuestDataController::GetCurrentStep(std::string_view questID) {
    return Prefs::GetInt(StepKey(questID), 0);
}

void QuestDataController::SetProgressValue(std::string_view questID, int value) {
    Prefs::SetInt(ProgressKey(questID), value);
    Prefs::Save();
}

void QuestDataController::IncreaseProgressValue(std::string_view questID, int value,
                                                bool isAllowLargerThanRequireValue) {
    const int progress = GetCurrentProgressValue(questID);
    // The target is that of the last load, while the progress comes fresh from the store. With
    // target 10 and progress 9, adding 5 stores 14, and the next call leaves it there. A quest
    // absent from the catalogue has no target, so its counter goes on rising.
    if (!isAllowLargerThanRequireValue) {
        if (const QuestData* quest = GetQuestDataByID(questID);
            quest && quest->RequireValue.Value <= progress)
            return;
    }
    const int64_t increment = value < 2 ? 1 : value;
    // Summed in 64 bits, since two large ints could overflow before the cap applies.
    SetProgressValue(questID, static_cast<int>(std::min<int64_t>(progress + increment, INT_MAX)));
}

// The counter is left alone, so progress made so far also counts toward the next step's target.
void QuestDataController::IncreaseStep(std::string_view questID) {
    SetStep(questID, GetCurrentStep(questID) + 1);
}

void QuestDataController::SetStep(std::string_view questID, int value) {
    Prefs::SetInt(StepKey(questID), value);
    Prefs::Save();
}

bool QuestDataController::isHaveQuestComplete() {
    LoadQuestData();
    if (!questDataCollection) return false;
    const auto& quests = questDataCollection->ListQuestData;
    return std::any_of(quests.begin(), quests.end(),
                       [](const QuestData& quest) { return quest.IsComplete(); });
}

// Pass base values: questDataCollection holds grown ones, which would become the new base and be
// grown again on the next load.
bool QuestDataController::Save(const QuestDataCollection& collection) const {
    return SaveCatalogue(collection, QuestDataCollection::kRootName,
                         CatalogueSaveTarget(kSavePath));
}

}  // namespace hl
