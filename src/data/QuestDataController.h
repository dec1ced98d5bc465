#pragma once
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace hl {

// Stand-in for the quest service until the quest catalogue replaces this file: it takes the
// progress reports that stats and levels send through Master::QuestData and only records them,
// so their callers can be built and tested now.
class QuestDataController : public Component {
  public:
    struct ProgressReport {
        enum class Kind { Increase, Set };
        Kind kind = Kind::Increase;
        std::string questID;
        int value = 0;
        bool isAllowLargerThanRequireValue = false;  // Set reports leave it false
        bool operator==(const ProgressReport&) const = default;
    };

    // Every report received, oldest first.
    std::vector<ProgressReport> reports;

    // Fills Master::QuestData if it is empty.
    void Awake() override;

    void IncreaseProgressValue(const std::string& questID, int value,
                               bool isAllowLargerThanRequireValue);
    void SetProgressValue(const std::string& questID, int value);
};

}  // namespace hl
