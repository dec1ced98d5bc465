/*
 * Runs a lesson by switching objects on and off in an overlay built from a template: the lesson is
 * one object, its children are the steps, and no more than one step is shown. Callers start a
 * lesson, move it by step number and finish it, which stores a done flag, destroys the overlay and
 * clears the lesson state. The continue and finish calls act on the controller registered in
 * Master::Tutorial, which need not be the object they are called on. When a scene change cuts the
 * build-unit lesson short, OnDestroy leaves a note in a file-level variable and the next
 * controller's Start reads it.
 */
#include "screens/TutorialController.h"

#include <spdlog/spdlog.h>

#include <string>

#include "battle/GameplayController.h"
#include "core/Master.h"
#include "platform/animation/Tween.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "screens/TutorialStep.h"

namespace hl {

namespace {

constexpr float kArrowMoveTime = 0.8f;
// Counted from 0, so this is the fourth child of the lesson; showing it sets off the arrow's move.
constexpr int kBuildUnitDragStep = 3;
constexpr const char* kSceneBattle = "Play";
// A scene loads at the end of the frame its predecessor went, and starts on the next one.
constexpr int64_t kCarryFrames = 3;

// The build-unit lesson crossing into the battle: its step (-1 when none is carried), taken up
// only by the next scene of the same engine.
struct Carried {
    // The default makes an empty note fail the step >= 0 test in Start.
    int step = -1;
    // Only compared with the current engine, never dereferenced, so it may outlive the engine it
    // names.
    const void* engine = nullptr;
    int64_t frame = 0;
};
// Outlives the controllers: written by OnDestroy of the old one, emptied by Start of the next.
Carried carried_;

// Finishing writes and IsTutorialDone reads through this one function. Changing the text would
// make lessons already stored as done start again.
std::string DoneKey(int tutorialIndex) { return "isTutorialDone_" + std::to_string(tutorialIndex); }

// An empty reference is skipped, so a lesson whose object was not found can pass through here.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// Keeps the order of the children, so an index in the list is the step number. No parent gives an
// empty list.
std::vector<Ref<GameObject>> ChildrenOf(GameObject* parent) {
    std::vector<Ref<GameObject>> list;
    if (!parent) return list;
    for (const auto& child : parent->children()) list.emplace_back(child.get());
    return list;
}

}  // namespace

TutorialController* TutorialController::Ensure() {
    if (TutorialController* existing = Master::Tutorial.Get()) return existing;
    GameObject* host = Engine::Get().CreateObject("TutorialController");
    return host->AddComponent<TutorialController>();
}

bool TutorialController::IsTutorialDone(int tutorialIndex) {
    // A flag that was never stored reads as 0, which means not done.
    return Prefs::GetInt(DoneKey(tutorialIndex), 0) != 0;
}

void TutorialController::Awake() {
    registry::PublishFillIfEmpty(Master::Tutorial, this);
    pf_tutorialRoot = Master::GetGameObjectInPrefabs(kTemplate);
}

void TutorialController::Start() {
    // The build-unit lesson goes on in the battle; anywhere else it starts again from its first
    // step when its screen asks for it.
    const Carried carried = carried_;
    // Emptied before the tests below, so the first controller to start uses the note up even when
    // it belongs to another scene and returns early.
    carried_ = {};
    // Destroyed at frame 100 and started at 102 gives 2, within the limit of 3; a start at 104
    // gives 4 and the note is dropped. A negative result means the counter has gone back, and is
    // refused too.
    const int64_t since = Time::frameCount - carried.frame;
    const bool fresh = carried.step >= 0 && carried.engine == Engine::Current() && since >= 0 &&
                       since <= kCarryFrames;
    if (!fresh || Engine::Get().ActiveSceneName() != kSceneBattle) return;
    // Only the registered controller may resume, and not over a lesson that something else has
    // already started.
    if (Master::Tutorial.Get() != this || isDoingTutorial) return;
    if (IsTutorialDone(TutorialsIndex::BuildUnitInGameplay)) return;
    StartTutorial(TutorialsIndex::BuildUnitInGameplay);
    // The lesson resumes at step 1 whatever step was carried; the carried number only proves that
    // there is something to resume.
    GoToNextStep(1);
}

void TutorialController::OnDestroy() {
    // Step 0 is not carried, so a lesson left before its first advance starts afresh later.
    if (isDoingTutorial && currentTutorialIndex == TutorialsIndex::BuildUnitInGameplay &&
        currentStepIndex >= 1)
        carried_ = {currentStepIndex, Engine::Current(), Time::frameCount};
    StopAllRoutines();
    // The overlay is a scene root of its own; it must not outlive the lesson's controller.
    if (GameObject* root = tutorialRoot.Get()) Engine::Get().Destroy(root);
}

// ---------------------------------------------------------------- starting

bool TutorialController::CheckAndStartTutorial(int tutorialIndex) {
    // Any running lesson blocks a start, the same one included. On false nothing has changed.
    if (isDoingTutorial || IsTutorialDone(tutorialIndex)) return false;
    StartTutorial(tutorialIndex);
    return true;
}

bool TutorialController::CheckAndStartTutorial(int tutorialIndex, Vec3 arrowPosition,
                                               bool isAutoFinish, float timeAutoFinish) {
    if (!CheckAndStartTutorial(tutorialIndex)) return false;
    // The squared length avoids a square root: the limit 1e-10 matches a length of 0.00001, and
    // anything shorter counts as no position given.
    const float sq = arrowPosition.x * arrowPosition.x + arrowPosition.y * arrowPosition.y +
                     arrowPosition.z * arrowPosition.z;
    // StartTutorial has just shown step 0, so the arrow placed here is that step's.
    GameObject* step = currentStepGO.Get();
    if (sq >= 1e-10f && step) {
        if (GameObject* arrows = Master::GetChildByName(step, "Arrows")) {
            Vec3 at = arrowPosition;
            GameplayController* battle = Master::Gameplay.Get();
            if (Camera* camera = battle ? battle->camera.Get() : nullptr)
                at = ToOverlay(*camera, arrowPosition);
            arrows->transform().SetPosition({at.x, at.y, 0});
        }
    }
    if (isAutoFinish) {
        // The timer names its lesson, so if that one has ended and another runs by then, the
        // finish call refuses. The Ref covers a controller destroyed during the wait.
        Master::WaitAndDo(
            timeAutoFinish,
            [self = Ref<TutorialController>(this), tutorialIndex] {
                if (TutorialController* t = self.Get()) t->CheckAndFinishTutorial(tutorialIndex);
            },
            this);
    }
    return true;
}

// Tests neither the done flag nor a running lesson; callers do that first. The running state is
// set even when the overlay or lesson is not found, so an unseen lesson can still be advanced and
// finished.
void TutorialController::StartTutorial(int tutorialIndex) {
    isDoingTutorial = true;
    currentTutorialIndex = tutorialIndex;
    if (!tutorialRoot && pf_tutorialRoot) {
        if (GameObject* root = Engine::Get().Instantiate(pf_tutorialRoot)) {
            root->name = kRootName;
            root->transform().localPosition = {0, 0, 0};
            root->transform().localEulerAngles = {0, 0, 0};
            tutorialRoot = Ref<GameObject>(root);
        }
    }
    GameObject* root = tutorialRoot.Get();
    listTutorialsGO = ChildrenOf(root ? Master::GetChildByName(root, "Tutorials") : nullptr);
    // Hides every lesson first, since the template may have some left active.
    for (const Ref<GameObject>& lesson : listTutorialsGO) Show(lesson, false);
    GameObject* lesson =
        root ? Master::GetChildByName(root, "Tutorial_" + std::to_string(tutorialIndex)) : nullptr;
    if (!lesson)
        spdlog::error("tutorial: no lesson \"Tutorial_{}\" in \"{}\"; it runs unseen",
                      tutorialIndex, kTemplate);
    currentTutorialGO = Ref<GameObject>(lesson);
    Show(currentTutorialGO, true);
    // Without a lesson this is empty, and SetActiveStep then shows nothing and logs no warning.
    steps = ChildrenOf(lesson);
    SetActiveStep(0);
}

// ---------------------------------------------------------------- steps

bool TutorialController::CheckAndContinueNextStepTutorial(int tutorialIndex, int stepIndex) {
    TutorialController* registered = Master::Tutorial.Get();
    if (!registered || !registered->isDoingTutorial ||
        registered->currentTutorialIndex != tutorialIndex)
        return false;
    // At step 1, -1 leads to step 2, while 3 jumps straight to step 3.
    registered->currentStepIndex = stepIndex == -1 ? registered->currentStepIndex + 1 : stepIndex;
    registered->SetActiveStep(registered->currentStepIndex);
    return true;
}

void TutorialController::GoToNextStep(int stepIndex) {
    // Set before SetActiveStep, which reads it to decide whether the arrow's move starts.
    currentStepIndex = stepIndex == -1 ? currentStepIndex + 1 : stepIndex;
    SetActiveStep(currentStepIndex);
}

void TutorialController::GoToPreviousStep(int stepIndex) {
    // From step 0, -1 gives index -1: all steps are hidden, and a plain GoToNextStep comes back to
    // 0.
    currentStepIndex = stepIndex == -1 ? currentStepIndex - 1 : stepIndex;
    SetActiveStep(currentStepIndex);
}

void TutorialController::SetActiveStep(int stepIndex) {
    // With 4 steps the valid range is 0 to 3. Outside it the lesson still counts as running.
    if (stepIndex < 0 || stepIndex >= static_cast<int>(steps.size())) {
        // A layout with fewer steps than its callers expect shows nothing rather than a stale step.
        if (!steps.empty())
            spdlog::warn("tutorial {}: no step {} (it has {})", currentTutorialIndex, stepIndex,
                         steps.size());
        currentStepGO.Reset();
        for (const Ref<GameObject>& step : steps) Show(step, false);
        return;
    }
    currentStepGO = steps[static_cast<size_t>(stepIndex)];
    // The wanted step is in this list too, so it must be shown after the hiding.
    for (const Ref<GameObject>& step : steps) Show(step, false);
    Show(currentStepGO, true);
    if (currentTutorialIndex == TutorialsIndex::BuildUnitInGameplay &&
        currentStepIndex == kBuildUnitDragStep)
        MoveArrowTutBuildUnitStep3();
}

// Slides the arrow once to the build position, then puts it back and lets it follow its target
// again.
void TutorialController::MoveArrowTutBuildUnitStep3() {
    GameObject* step = currentStepGO.Get();
    GameObject* arrows = step ? Master::GetChildByName(step, "Arrows") : nullptr;
    GameObject* to = step ? Master::GetChildByName(step, "ToUnitBuildPos") : nullptr;
    if (!arrows || !to) return;
    TutorialStep* follow = step->GetComponent<TutorialStep>();
    // The pointer starts where the step points now, the card under the finger.
    if (follow) {
        // Called by hand to place the arrow before its start position is read. It must come before
        // the pause, because a paused step returns at once.
        follow->LateUpdate();
        follow->isFollowPaused = true;
    }
    const Vec3 from = arrows->transform().position();
    Ref<GameObject> arrowsRef(arrows);
    Ref<TutorialStep> followRef(follow);
    // Stops a move left from an earlier showing of this step, so two do not pull at the same
    // arrow.
    Tween::Kill(arrows);
    // The callback holds Refs because the overlay can be destroyed before the move ends.
    Tween::Move(arrows, to->transform().position(), kArrowMoveTime)
        .OnComplete([arrowsRef, followRef, from] {
            if (GameObject* a = arrowsRef.Get()) a->transform().SetPosition(from);
            if (TutorialStep* f = followRef.Get()) f->isFollowPaused = false;
        });
}

// ---------------------------------------------------------------- finishing

bool TutorialController::CheckAndFinishTutorial(int tutorialIndex) {
    TutorialController* registered = Master::Tutorial.Get();
    if (!registered || !registered->isDoingTutorial) return false;
    if (tutorialIndex != -1 && registered->currentTutorialIndex != tutorialIndex) return false;
    // Uses the running lesson's number, as the argument may be -1, and so must come before the
    // reset below.
    Prefs::SetInt(DoneKey(registered->currentTutorialIndex), 1);
    Prefs::Save();
    if (GameObject* root = registered->tutorialRoot.Get()) Engine::Get().Destroy(root);
    // An empty reference makes the next StartTutorial build a new overlay.
    registered->tutorialRoot.Reset();
    registered->currentStepGO.Reset();
    registered->currentTutorialGO.Reset();
    registered->listTutorialsGO.clear();
    registered->steps.clear();
    registered->isDoingTutorial = false;
    registered->currentStepIndex = 0;
    registered->currentTutorialIndex = -1;
    return true;
}

void TutorialController::SetVisibleTutorial(bool isVisble, int tutorialIndex) {
    if (tutorialIndex == -1) {
        if (isDoingTutorial) Show(currentTutorialGO, isVisble);
        return;
    }
    // Here the number is a position in the list, while StartTutorial finds a lesson by name; the
    // two agree only while the children stand in number order.
    if (tutorialIndex >= 0 && tutorialIndex < static_cast<int>(listTutorialsGO.size()))
        Show(listTutorialsGO[static_cast<size_t>(tutorialIndex)], isVisble);
}

// ---------------------------------------------------------------- overlay frame

Camera* TutorialController::OverlayCamera() const {
    GameObject* root = tutorialRoot.Get();
    GameObject* camera = root ? Master::GetChildByName(root, "Camera") : nullptr;
    return camera ? camera->GetComponent<Camera>() : nullptr;
}

// Goes through screen space: the first camera projects the point, the overlay's camera turns it
// back into a world position. Without an overlay the point comes back unchanged.
Vec3 TutorialController::ToOverlay(const Camera& from, Vec3 world) const {
    Camera* overlay = OverlayCamera();
    if (!overlay) return world;
    Vec3 screen = from.WorldToScreenPoint(world);
    return overlay->ScreenToWorldPoint({screen.x, screen.y, 0});
}

}  // namespace hl
