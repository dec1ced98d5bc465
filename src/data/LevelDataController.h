#pragma once
#include <optional>
#include <string_view>

#include "data/LevelData.h"
#include "platform/scene/GameObject.h"

namespace hl {

// The level catalogue (normal and hard lists) and the player's level progress: the highest
// completed level and the stars per level, kept in the preferences store under "LastLevel" and
// "StarAtLevel_<n>" (shared by both difficulties). Published in Master::LevelData (fill if
// empty); loads when created, so every scene starts from the persisted progress.
class LevelDataController : public Component {
  public:
    static constexpr std::string_view kResourcePath = "Data/Levels/LevelData";
    static constexpr std::string_view kSavePath = "/Resources/Data/Levels/LevelData.xml";

    // Unset when the document could not be read: the catalogue is empty.
    std::optional<LevelDataCollection> levelDataCollection;
    int totalLevel = 40;  // scene setting: number of the last level of the game
    int lastLevel = 0;    // highest completed level, 0 when none
    // Level chosen or being played, 1-based; not persisted. Class-wide, like the difficulty flag:
    // each scene makes its own controller, and the battle scene's must play the level chosen in
    // the menu (or the next one, chosen after a win).
    static inline int currentLevel = 1;

    // The level whose victory ends the game: totalLevel, or the last level of the normal list when
    // the document holds fewer (a short document still has an ending).
    int LastLevelOfGame() const;

    // lastLevel of the published level catalogue, 0 while there is none.
    static int PublishedLastLevel();

    void Awake() override;
    void OnDestroy() override;

    // Reads the document, renumbers LevelIndex of both lists from their positions and reads
    // "LastLevel".
    void LoadLevelData();
    // The catalogue's own record of that level, from the hard list when Master::isHardMode is
    // set; null (and an error logged) when the selected list has no such level.
    LevelData* GetLevelDataByIndex(int levelIndex);
    int GetStarAtLevel(int level) const;
    // Replaces the stored stars of the level, higher or lower.
    void SetStarAtLevel(int level, int star);
    // Raises lastLevel (never lowers it), stores it and reports it to quest "02".
    void SetLastLevel(int level);
    // Stars of levels 1 .. lastLevel.
    int GetTotalStarAtLevelsGot() const;
    // Editor-time save to the project's level document; false when it could not be written.
    bool Save(const LevelDataCollection& collection) const;
};

}  // namespace hl
