#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "data/QuestData.h"
#include "platform/scene/GameObject.h"

namespace hl {

// The quest catalogue and the player's quest progress. The definitions come from the document;
// each quest's running counter and claimed steps live in the preferences store under
// "CurrentProgressValueQuest_<id>" and "CurrentStepQuest_<id>" and are never reset, not even by
// a broken document. Game events feed the counters through Master::QuestData (fill if empty).
class QuestDataController : public Component {
  public:
    static constexpr std::string_view kResourcePath = "Data/Quests/QuestData";
    static constexpr std::string_view kSavePath = "/Resources/Data/Quests/QuestData.xml";
    // Every quest the game feeds, in the order the document lists them.
    static constexpr std::array<std::string_view, 10> kQuestIDs = {"01", "02", "03", "04", "05",
                                                                   "06", "07", "08", "09", "10"};
    static constexpr const char* kStarSumQuest = "06";

    // The quests of the last load at their current step, in document order; unset when the
    // document could not be read. Quests with an unknown or repeated identifier are left out.
    std::optional<QuestDataCollection> questDataCollection;

    // Publishes itself and loads.
    void Awake() override;
    // Sets the star-sum quest to the stars held over levels 1 .. lastLevel.
    void Start() override;

    // Reads the document and derives each quest's current target and reward from its stored
    // step. Problems of the document (unknown, repeated or missing identifiers) are logged once
    // per controller and document text.
    void LoadQuestData();
    // First quest of the last load with exactly that identifier, or none.
    QuestData* GetQuestDataByID(std::string_view id);

    static int GetCurrentProgressValue(std::string_view questID);
    static int GetCurrentStep(std::string_view questID);
    void SetProgressValue(std::string_view questID, int value);
    // Adds `value` to the stored counter; an increase below 2 counts as 1. Unless
    // isAllowLargerThanRequireValue, a counter already at its current target stays. Saturates
    // at the largest integer.
    void IncreaseProgressValue(std::string_view questID, int value,
                               bool isAllowLargerThanRequireValue);
    void IncreaseStep(std::string_view questID);
    void SetStep(std::string_view questID, int value);
    // Reloads; true when some quest's counter meets its current target.
    bool isHaveQuestComplete();

    // Editor-time save to the project's quest document; false when it could not be written.
    bool Save(const QuestDataCollection& collection) const;

  private:
    // The document as last parsed (base values), and its text, so that the frequent reloads
    // re-derive the steps without parsing or logging again while the text is unchanged.
    std::optional<std::string> lastText_;
    bool parsedOnce_ = false;
    std::optional<QuestDataCollection> documentQuests_;
};

}  // namespace hl
