#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/XmlRecord.h"

namespace hl {

// Records of the skill document "Data/Skills/SkillData", fields in document order.
struct SkillData {
    std::string SkillID;  // "01" mine, "02" freeze circle, "03" air strike
    std::string SkillName;
    // The cooldown figure: the battle card rests TimeCountdown / 2 seconds of game time.
    float TimeCountdown = 0;
    int UnlockAtLevel = 0;  // usable once the level before it is completed

    static auto Fields() {
        return std::make_tuple(xml::Field("SkillID", &SkillData::SkillID),
                               xml::Field("SkillName", &SkillData::SkillName),
                               xml::Field("TimeCountdown", &SkillData::TimeCountdown),
                               xml::Field("UnlockAtLevel", &SkillData::UnlockAtLevel));
    }
    bool operator==(const SkillData&) const = default;
};

struct SkillDataCollection {
    std::vector<SkillData> ListSkillsData;

    static constexpr const char* kRootName = "SkillDataCollection";

    static auto Fields() {
        return std::make_tuple(
            xml::List("ListSkillsData", &SkillDataCollection::ListSkillsData, "Skills", "Skill"));
    }
    bool operator==(const SkillDataCollection&) const = default;
};

// The effect records the battle reads: the catalogue fields of their skill (by position in the
// document) and the effect values grown by the bought level. The constructor holds the base
// values.
struct Skill_01_Data : SkillData {
    float Damage = 30;
};
struct Skill_02_Data : SkillData {
    float FreezeTime = 2;  // seconds
    float Raridus = 25;    // hundredths of a world unit
};
struct Skill_03_Data : SkillData {
    float Range = 40;   // width factor of the strike marker
    float Damage = 40;  // per rocket
};

}  // namespace hl
