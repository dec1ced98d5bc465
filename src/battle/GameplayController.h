#pragma once
#include <array>
#include <functional>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Camera;

// Runs one battle: binds the battle roots, builds the bars, charges the energy, starts the battle
// after the level title, earns passive gold, watches for the end of the level and performs the
// exits. One per battle scene; fills Master::Gameplay if empty.
class GameplayController : public Component {
  public:
    Ref<GameObject> gameplayRoot;  // "Gameplay Root": parent of bullets, coins and the bars
    Ref<Camera> camera;            // the battle camera, child "Camera" of the root
    Ref<GameObject> unitsRoot, enemiesRoot, skillsRoot;
    // 0 "OutOfScreenLeft", 1 "OutOfScreenTop", 2 "OutOfScreenRight", 3 "OutOfScreenBottom".
    std::array<Ref<GameObject>, 4> outOfScreenPos;
    int gold = 0;  // the battle's gold, from the level's InitialGold; not persisted
    int zombiesEscaped = 0;
    int unitsDead = 0;
    bool isBlockUnitSelectByEnemy = false;

    static constexpr float timePerGold = 1.2f;

    void CheckLevelComplete();
    void GoldController();
    void FirstLoadLevel();
    void GoToMenu();
    void GoToNextLevel();
    void ReplayGame();
    void ResumeGame();
    bool CheckEnergy();
    // Builds the placement bar ("UnitSelectGrid"); defined with the placement cards.
    void SetUnitSelect();
    // Builds the skill bar ("SkillSelectGrid"); empty until the skills exist.
    void SetSkillSelect();

    // Opens the result dialog "LevelCompleteDialog" over the battle (it works out victory or
    // defeat itself). Until that dialog exists the battle stays stopped; false then.
    static bool OpenLevelCompleteDialog();
    // The level is the last of the game (its victory plays the ending).
    static bool IsLastLevel(int level);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Every sequence has started, no enemy is left and nothing has lost the level.
    bool IsVictory() const;
    bool IsDefeat() const;
    // 2 s after the end was seen: the ending after the last level, else the result dialog.
    void FinishLevel();
    // The exits' way out: behind the doors of the battle screen, at once without one.
    void LeaveThroughDoors(std::function<void()> onHalfComplete);
    void OpenFillEnergyDialog();
};

void RegisterGameplayComponents();

}  // namespace hl
