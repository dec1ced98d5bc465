#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"
#include "screens/DialogController.h"

namespace hl {

class Camera;
class Label;

// Base of the three screen controllers (title, main menu, battle). On creation it binds the
// scene's "UI Root", its camera and the five screen anchors, makes sure a dialog root exists, and
// then calls AssignObject() and OnAwake(). It also hosts the dialog manager: every dialog is a
// child of the class-wide dialog root, flies in from an anchor and out to another, on real time.
class UIController : public Component {
  public:
    // The dialog manager's class-wide state, shared by every screen controller and kept across
    // scene loads. The root is active exactly while at least one dialog is open.
    struct Dialog {
        static inline Ref<Camera> camera;
        static inline Ref<GameObject> root;
        static inline Ref<GameObject> blackPanel;
        static inline Ref<GameObject> blockTouch;
        // Open dialogs, oldest first.
        static inline std::vector<Ref<GameObject>> listDialogShowing;

        // Names of the dialog templates under "UI/Dialogs/".
        struct ListDialogs {
            static inline const std::string FillEnergyDialog = "FillEnergyDialog";
            static inline const std::string FreeRewardDialog = "FreeRewardDialog";
            static inline const std::string GotRewardDialog = "GotRewardDialog";
            static inline const std::string LevelCompleteDialog = "LevelCompleteDialog";
            static inline const std::string NewUnitUnlockDialog = "NewUnitUnlockDialog";
            static inline const std::string NewSkillUnlockDialog = "NewSkillUnlockDialog";
            static inline const std::string PauseGame = "PauseGame";
            static inline const std::string RatingDialog = "RatingDialog";
            static inline const std::string EnemyInfoDialog = "EnemyInfoDialog";
            static inline const std::string ExitGameDialog = "ExitGameDialog";
        };

        // Forgets the dialog state (tests; a fresh process starts this way).
        static void Reset();
    };

    // Anchor indices of `pos`.
    enum Anchor { kPosLeft = 0, kPosTop = 1, kPosRight = 2, kPosBottom = 3, kPosCenter = 4 };

    Ref<GameObject> uiRoot;
    Ref<Camera> camera;
    TemplatePtr pf_transition;
    // World positions of the anchors. They stick to the real screen's edges (ScreenAnchor), so
    // they are read again whenever the screen changes shape.
    std::vector<Vec3> pos = std::vector<Vec3>(5);

    // Opens the dialog template "UI/Dialogs/<dialogName>" above the open ones. Its arrival (the
    // dialog's OnShowComplete, then onComplete) runs once, when it has reached the centre or when
    // it is closed before that; onCloseComplete is handed to its OnOpen. The tweens run
    // on real time, so dialogs work while the game is frozen. isTouchAnywhereToCloseDialog has no
    // effect. Returns the dialog object (none when the template is missing or broken).
    GameObject* ShowDialog(const std::string& dialogName, float duration,
                           std::vector<std::string> agruments, std::function<void()> onComplete,
                           std::function<void()> onCloseComplete,
                           DialogController::ShowDialogType showDialogType, bool isBlockTouch,
                           bool isTouchAnywhereToCloseDialog, bool isHightlight);
    // Flies an open dialog out over `speed` seconds, then hides the root when it was the last one
    // (else raises the one below it to depth 100), runs onComplete while the dialog still exists
    // and is listed, unlists and destroys it. The last three arguments have no effect.
    void CloseDialog(GameObject* dialog, float speed, std::function<void()> onComplete,
                     DialogController::CloseDialogType closeDialogType, bool isBlockTouch,
                     bool isTouchAnywhereToCloseDialog, bool isHightlight);

    // Creates the transition template at the world origin and starts it. Every caller passes
    // time 0.6 and delay 0.2.
    virtual void Transition(std::function<void()> onHalfComplete, std::function<void()> onComplete,
                            float time, float delay);

    // Back (Escape on the desktop, the back key on a phone, or the message "OnBack") on the
    // current screen: ignored while the doors of a transition are moving; otherwise the topmost
    // open dialog that is not already closing gets DialogController::OnBack; without one, what
    // lies over the screen (BackHandlers) and then the screen's own OnBack.
    void HandleBack();
    // The topmost open dialog that is not flying out, if any.
    static DialogController* TopOpenDialog();

    // Hooks for the screens; all do nothing here. OnBack is the screen's answer to Back when no
    // dialog is open (the title asks to quit, the menu goes back, the battle pauses).
    virtual void OnBack() {}
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void AssignObject() {}
    // After `pos` was read again for a screen of another shape.
    virtual void OnAnchorsMoved() {}

    void Awake() override;
    void Start() override { OnStart(); }
    // Back is polled here, before the screen's own step, by the screen in Master::UI only.
    void Update() override;
    void LateUpdate() override { OnLateUpdate(); }
    void OnDestroy() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

    // World position of the anchor a show or close type starts or ends at.
    Vec3 ShowAnchor(DialogController::ShowDialogType type, bool* known = nullptr) const;
    Vec3 CloseAnchor(DialogController::CloseDialogType type) const;

  private:
    void BindDialogRoot();
    // Lays the anchors out for the current screen (before their own turn in the frame) and reads
    // their positions into `pos`.
    void ReadAnchors();
    std::vector<Ref<GameObject>> anchors_ = std::vector<Ref<GameObject>>(5);
    uint64_t anchorsGeneration_ = 0;
};

// First object named `name` anywhere in the scene or among the persistent objects, inactive ones
// included (the dialog root is inactive while no dialog is open).
GameObject* FindObjectIncludingInactive(const std::string& name);

// A part a screen binds once, by name, below its UI root; a missing part (or one without a label)
// is logged with the screen's name and reads as none.
GameObject* ScreenPart(GameObject* root, const char* screen, const char* name);
Label* ScreenLabel(GameObject* root, const char* screen, const char* name);

// A sound or music switch was pressed: the click, then the channel the switch's name picks is
// toggled (the screens name their switches differently).
void ToggleAudioSwitch(const GameObject* pressed, std::string_view soundSwitch,
                       std::string_view musicSwitch);

}  // namespace hl
