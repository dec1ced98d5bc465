#pragma once
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/XmlRecord.h"

namespace hl {

// Records of the level document "Data/Levels/LevelData", fields in document order.

struct EnemyAtSequence {
    // No text at all until the document gives one; an empty element gives the empty text.
    std::optional<std::string> EnemyID;
    int Lane = 0;  // 1 .. NumberOfLanes

    static auto Fields() {
        return std::make_tuple(xml::Field("EnemyID", &EnemyAtSequence::EnemyID),
                               xml::Field("Lane", &EnemyAtSequence::Lane));
    }
    bool operator==(const EnemyAtSequence&) const = default;
};

struct Sequences {
    // Seconds of game time before this step spawns, from the previous step's spawn (or from the
    // start of the wave for its first step).
    float Time = 0;
    std::vector<EnemyAtSequence> ListEnemyAtSequence;

    static auto Fields() {
        return std::make_tuple(
            xml::Field("Time", &Sequences::Time),
            xml::List("ListEnemyAtSequence", &Sequences::ListEnemyAtSequence, "Enemies", "Enemy"));
    }
    bool operator==(const Sequences&) const = default;
};

struct Waves {
    std::vector<Sequences> ListSequences;

    static auto Fields() {
        return std::make_tuple(
            xml::List("ListSequences", &Waves::ListSequences, "Sequences", "Sequence"));
    }
    bool operator==(const Waves&) const = default;
};

struct LevelData {
    int LevelIndex = 0;  // 1-based; loading renumbers it from the record's position
    int NumberOfLanes = 0;
    int NumberOfPositionsCanBuildUnitInLane = 0;
    int NumberOfUnitsAllowedDead = 0;
    int InitialGold = 0;
    std::vector<Waves> ListWaves;

    static auto Fields() {
        return std::make_tuple(
            xml::Field("LevelIndex", &LevelData::LevelIndex),
            xml::Field("NumberOfLanes", &LevelData::NumberOfLanes),
            xml::Field("NumberOfPositionsCanBuildUnitInLane",
                       &LevelData::NumberOfPositionsCanBuildUnitInLane),
            xml::Field("NumberOfUnitsAllowedDead", &LevelData::NumberOfUnitsAllowedDead),
            xml::Field("InitialGold", &LevelData::InitialGold),
            xml::List("ListWaves", &LevelData::ListWaves, "Waves", "Wave"));
    }
    bool operator==(const LevelData&) const = default;
};

struct LevelDataCollection {
    std::vector<LevelData> ListLevelData;
    std::vector<LevelData> ListLevelDataHard;

    static constexpr const char* kRootName = "LevelDataCollection";

    static auto Fields() {
        return std::make_tuple(
            xml::List("ListLevelData", &LevelDataCollection::ListLevelData, "Levels", "Level"),
            // The hard list has no element names of its own: field name and record name.
            xml::List("ListLevelDataHard", &LevelDataCollection::ListLevelDataHard,
                      "ListLevelDataHard", "LevelData"));
    }
    bool operator==(const LevelDataCollection&) const = default;
};

}  // namespace hl
