#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/XmlRecord.h"

namespace hl {

// Records of the quest document "Data/Quests/QuestData", fields in document order.

// A quest's target: the base value in the document, the current step's target once loaded.
struct RequireValue {
    int Value = 0;
    float PercentIncreasePerStep = 0;

    static auto Fields() {
        return std::make_tuple(
            xml::Field("Value", &RequireValue::Value),
            xml::Field("PercentIncreasePerStep", &RequireValue::PercentIncreasePerStep));
    }
    bool operator==(const RequireValue&) const = default;
};

// Paid per claim: base amounts in the document, the current step's once loaded. The growth
// applies to both currencies.
struct Reward {
    int Star = 0;
    int Gem = 0;
    float PercentIncreasePerStep = 0;

    static auto Fields() {
        return std::make_tuple(
            xml::Field("Star", &Reward::Star), xml::Field("Gem", &Reward::Gem),
            xml::Field("PercentIncreasePerStep", &Reward::PercentIncreasePerStep));
    }
    bool operator==(const Reward&) const = default;
};

struct QuestData {
    std::string QuestID;  // "01" .. "10"; also names the icon "Textures/Quests/quest_icon_<id>"
    std::string QuestName;
    hl::RequireValue RequireValue;
    hl::Reward Reward;
    // Always replaced from the store on load, whatever the document says.
    int CurrentProgressValue = 0;
    int CurrentStep = 0;  // rewards already claimed

    static auto Fields() {
        return std::make_tuple(xml::Field("QuestID", &QuestData::QuestID),
                               xml::Field("QuestName", &QuestData::QuestName),
                               xml::Field("RequireValue", &QuestData::RequireValue),
                               xml::Field("Reward", &QuestData::Reward),
                               xml::Field("CurrentProgressValue", &QuestData::CurrentProgressValue),
                               xml::Field("CurrentStep", &QuestData::CurrentStep));
    }
    bool operator==(const QuestData&) const = default;

    bool IsComplete() const { return CurrentProgressValue >= RequireValue.Value; }
};

struct QuestDataCollection {
    std::vector<QuestData> ListQuestData;

    static constexpr const char* kRootName = "QuestDataCollection";

    static auto Fields() {
        return std::make_tuple(
            xml::List("ListQuestData", &QuestDataCollection::ListQuestData, "Quests", "Quest"));
    }
    bool operator==(const QuestDataCollection&) const = default;
};

}  // namespace hl
