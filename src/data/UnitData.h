#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/XmlRecord.h"

namespace hl {

// Records of the unit document "Data/Characters/UnitData", fields in document order.

struct UnitData {
    std::string UnitID;    // two digits; names the template "Prefabs/Characters/Units/Unit_<id>"
    std::string UnitName;  // display name; also keys the top-level values
    float Health = 0;
    float Damage = 0;  // per bullet
    // Grows toward maxTimeToShoot × 10; the shot interval is maxTimeToShoot − 0.1 × AttackSpeed.
    float AttackSpeed = 0;
    float Range = 0;                 // design pixels along the lane
    float Critical = 0;              // percent chance of a double-damage shot
    int NumberOfAmmoToReload = 0;    // −1: never reloads
    int NumberOfShootToUpgrade = 0;  // shots before the in-battle upgrade is offered
    int Price = 0;                   // gold; the in-battle upgrade costs twice this
    float TimeCountdownSelect = 0;   // the card's cooldown figure
    int UnlockAtLevel = 0;           // usable once the level before it is completed

    static auto Fields() {
        return std::make_tuple(
            xml::Field("UnitID", &UnitData::UnitID), xml::Field("UnitName", &UnitData::UnitName),
            xml::Field("Health", &UnitData::Health), xml::Field("Damage", &UnitData::Damage),
            xml::Field("AttackSpeed", &UnitData::AttackSpeed),
            xml::Field("Range", &UnitData::Range), xml::Field("Critical", &UnitData::Critical),
            xml::Field("NumberOfAmmoToReload", &UnitData::NumberOfAmmoToReload),
            xml::Field("NumberOfShootToUpgrade", &UnitData::NumberOfShootToUpgrade),
            xml::Field("Price", &UnitData::Price),
            xml::Field("TimeCountdownSelect", &UnitData::TimeCountdownSelect),
            xml::Field("UnlockAtLevel", &UnitData::UnlockAtLevel));
    }
    bool operator==(const UnitData&) const = default;
};

struct UnitDataCollection {
    std::vector<UnitData> ListUnitsData;

    static constexpr const char* kRootName = "UnitDataCollection";

    static auto Fields() {
        return std::make_tuple(
            xml::List("ListUnitsData", &UnitDataCollection::ListUnitsData, "Units", "Unit"));
    }
    bool operator==(const UnitDataCollection&) const = default;
};

// The player's permanent upgrade levels of one unit, 0 .. 10 each.
struct UnitUpgradeData {
    std::string UnitID;
    int Health = 0;
    int Damage = 0;
    int AttackSpeed = 0;
    int Range = 0;
    int Critical = 0;
    bool operator==(const UnitUpgradeData&) const = default;
};

// The upgrade kinds; each text is also the name of the matching field of both records.
struct UnitUpgradeType {
    static inline const std::string Health = "Health";
    static inline const std::string Damage = "Damage";
    static inline const std::string AttackSpeed = "AttackSpeed";
    static inline const std::string Range = "Range";
    static inline const std::string Critical = "Critical";
};

}  // namespace hl
