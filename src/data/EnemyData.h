#pragma once
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/base/XmlRecord.h"

namespace hl {

// Records of the enemy document "Data/Characters/EnemyData", fields in document order. The
// numbers are the level-1 values; EnemyDataController grows them with the level played.

struct EnemyData {
    // Two digits, as the level document names it; also names the template
    // "Prefabs/Characters/Enemies/Enemy_<id>" and the picture folder of the kind.
    std::string EnemyID;
    std::string EnemyName;
    float Health = 0;
    float Damage = 0;       // per hit of the weapon
    float MoveSpeed = 0;    // walks 0.006 × MoveSpeed world units per second
    float AttackSpeed = 0;  // the attack timer restarts at 7 − 0.1 × AttackSpeed
    float Range = 0;        // reach, in design pixels
    std::string Ability;    // library text
    std::string CoinDrop;   // comma-separated whole numbers; one is drawn at each death

    static auto Fields() {
        return std::make_tuple(
            xml::Field("EnemyID", &EnemyData::EnemyID),
            xml::Field("EnemyName", &EnemyData::EnemyName),
            xml::Field("Health", &EnemyData::Health), xml::Field("Damage", &EnemyData::Damage),
            xml::Field("MoveSpeed", &EnemyData::MoveSpeed),
            xml::Field("AttackSpeed", &EnemyData::AttackSpeed),
            xml::Field("Range", &EnemyData::Range), xml::Field("Ability", &EnemyData::Ability),
            xml::Field("CoinDrop", &EnemyData::CoinDrop));
    }
    bool operator==(const EnemyData&) const = default;
};

struct EnemyDataCollection {
    std::vector<EnemyData> ListEnemiesData;

    static constexpr const char* kRootName = "EnemyDataCollection";

    static auto Fields() {
        return std::make_tuple(xml::List("ListEnemiesData", &EnemyDataCollection::ListEnemiesData,
                                         "Enemies", "Enemy"));
    }
    bool operator==(const EnemyDataCollection&) const = default;
};

// Percent added per level above 1. Range and CoinDrop do not grow.
struct IncreaseStatsPerLevel {
    static constexpr float damage = 1.5f;
    static constexpr float health = 5.0f;
    static constexpr float moveSpeed = 0.1f;
    static constexpr float attackSpeed = 0.1f;
};

// Statistic selector of the enemy library.
enum class StatsType { Health = 0, Damage = 1, MoveSpeed = 2, AttackSpeed = 3, Range = 4 };

// The entries of a CoinDrop text, split at commas. An entry that is not a whole 32-bit number
// (surrounding blanks allowed) counts as 0; *allWhole, when given, tells whether every entry was.
std::vector<int> CoinDropEntries(std::string_view coinDrop, bool* allWhole = nullptr);

}  // namespace hl
