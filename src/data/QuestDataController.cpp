/*
 * Publishes the quest service on Awake and appends each progress report to one list in call order;
 * quest ids and values are stored as given, with no check or merging of repeats.
 */
#include "data/QuestDataController.h"

#include "core/Master.h"

namespace hl {

void QuestDataController::Awake() { registry::PublishFillIfEmpty(Master::QuestData, this); }

void QuestDataController::IncreaseProgressValue(const std::string& questID, int value,
                                                bool isAllowLargerThanRequireValue) {
    reports.push_back(
        {ProgressReport::Kind::Increase, questID, value, isAllowLargerThanRequireValue});
}

void QuestDataController::SetProgressValue(const std::string& questID, int value) {
    reports.push_back({ProgressReport::Kind::Set, questID, value, false});
}

}  // namespace hl
