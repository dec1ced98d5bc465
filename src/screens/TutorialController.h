#pragma once
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace hl {

class Camera;

// The lesson numbers; the stored flag of lesson n is "isTutorialDone_" + n.
struct TutorialsIndex {
    static constexpr int BuildUnitInGameplay = 0;
    static constexpr int ReloadUnit = 1;
    static constexpr int UnitAllowedDead = 2;
    static constexpr int UpgradeUnitInGameplay = 3;
    static constexpr int UpgradeStatsOfUnit = 4;
    static constexpr int GetFreeReward = 5;
    static constexpr int ViewZombieInfo = 6;
    static constexpr int ReturnToMenu = 7;
    static constexpr int Count = 8;
};

// Runs at most one lesson at a time: an overlay (the template "Tutorials/Tutorial Root", its own
// camera above the dialogs, nothing in it catches a touch) showing the lesson's steps one at a
// time. Screens and the battle decide when a lesson starts, moves on and ends; a finished lesson
// is stored as done and never starts again.
//
// The controller and its overlay belong to the scene. The build-unit lesson begins on the home
// panel and ends with the first placement in the battle: when the menu goes while it runs, the
// battle scene's controller takes it up again at step 1. Any other lesson cut short by a scene
// change counts as not done, and the overlay goes with its scene, so nothing is left covering
// the next one.
class TutorialController : public Component {
  public:
    static inline const char* kTemplate = "Tutorials/Tutorial Root";
    static inline const char* kRootName = "Tutorial Root";

    TemplatePtr pf_tutorialRoot;
    Ref<GameObject> tutorialRoot;
    std::vector<Ref<GameObject>> listTutorialsGO;
    Ref<GameObject> currentTutorialGO;
    int currentTutorialIndex = -1;
    std::vector<Ref<GameObject>> steps;
    Ref<GameObject> currentStepGO;
    int currentStepIndex = 0;
    bool isDoingTutorial = false;

    // The scene's controller, created on an object of its own when the slot is empty.
    static TutorialController* Ensure();
    static bool IsTutorialDone(int tutorialIndex);

    bool CheckAndStartTutorial(int tutorialIndex);
    // arrowPosition is a world position of the battle (its camera maps it onto the overlay) or,
    // without a battle, of the interface; the origin leaves the arrow where the layout has it.
    bool CheckAndStartTutorial(int tutorialIndex, Vec3 arrowPosition, bool isAutoFinish,
                               float timeAutoFinish);
    void StartTutorial(int tutorialIndex);
    bool CheckAndContinueNextStepTutorial(int tutorialIndex, int stepIndex = -1);
    void GoToNextStep(int stepIndex = -1);
    void GoToPreviousStep(int stepIndex = -1);
    void SetActiveStep(int stepIndex);
    // -1 stands for the running lesson.
    bool CheckAndFinishTutorial(int tutorialIndex);
    void SetVisibleTutorial(bool isVisble, int tutorialIndex);

    // The overlay's camera (its child "Camera"), none without an overlay.
    Camera* OverlayCamera() const;
    // Where a world point seen by `from` lies on the overlay.
    Vec3 ToOverlay(const Camera& from, Vec3 world) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void MoveArrowTutBuildUnitStep3();
    friend struct TutorialTestAccess;
};

}  // namespace hl
