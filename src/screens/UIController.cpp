/*
 * Gives a screen its anchors and dialog root, flies dialogs in and out between those anchors,
 * routes the back press and starts door transitions. The dialog root and the lists of open,
 * closing and arriving dialogs are static, so all screens share them. ShowDialog creates and lists
 * a dialog, and its arrival work runs when the flight ends or when CloseDialog cuts it short.
 * CloseDialog flies it out, then calls back, unlists and destroys it. A back press goes to the
 * newest open dialog, then to BackHandlers, then to the screen itself.
 */
#include "screens/UIController.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/AudioController.h"
#include "core/BackHandlers.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "platform/animation/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/ui/ScreenAnchor.h"
#include "platform/ui/Widgets.h"
#include "screens/Transition.h"

namespace hl {

namespace {

constexpr int kOlderDialogTopDepth = 48;
// Above the 48 or less that ShowDialog gives covered dialogs, so the one uncovered by a close
// comes back to the front.
constexpr int kUncoveredDialogDepth = 100;

// Dialogs being flown out; a second close of the same dialog is ignored, so its callback runs once.
std::vector<Ref<GameObject>>& ClosingDialogs() {
    // Entries stay after the flight out and are dropped by EraseDead once the object is gone.
    static std::vector<Ref<GameObject>> closing;
    return closing;
}

// Arrival work (OnShowComplete, then the opener's onComplete) of dialogs still flying in.
struct PendingArrival {
    Ref<GameObject> dialog;
    std::function<void()> work;
};
std::vector<PendingArrival>& PendingArrivals() {
    static std::vector<PendingArrival> pending;
    return pending;
}

// Runs the dialog's arrival work if it has not run yet; at most once per dialog.
void Arrive(const GameObject* dialog) {
    auto& pending = PendingArrivals();
    auto it = std::find_if(pending.begin(), pending.end(),
                           [dialog](const PendingArrival& p) { return p.dialog.Get() == dialog; });
    if (it == pending.end()) return;
    // The work is moved out and its entry erased before the call, because the work may open or
    // close dialogs and so change this vector, which would leave the iterator dangling. A nested
    // call for the same dialog then finds nothing.
    std::function<void()> work = std::move(it->work);
    pending.erase(it);
    if (work) work();
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* obj) {
    return std::any_of(list.begin(), list.end(),
                       [obj](const Ref<GameObject>& r) { return r.Get() == obj; });
}

// A Ref tests false once its object is gone.
void EraseDead(std::vector<Ref<GameObject>>& list) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const Ref<GameObject>& r) { return !r; }),
        list.end());
}

Camera* CameraBelow(GameObject* root) {
    GameObject* holder = root ? Master::GetChildByName(root, "Camera") : nullptr;
    return holder ? holder->GetComponent<Camera>() : nullptr;
}

void HideDialogRoot() {
    if (GameObject* o = UIController::Dialog::blockTouch.Get()) o->SetActive(false);
    if (GameObject* o = UIController::Dialog::blackPanel.Get()) o->SetActive(false);
    if (GameObject* o = UIController::Dialog::root.Get()) o->SetActive(false);
}

// Dialogs draw through the dialog root's camera, whatever layer their template names.
void SetLayerInTree(GameObject* obj, int layer) {
    obj->layer = layer;
    for (auto& ch : obj->children()) SetLayerInTree(ch.get(), layer);
}

// Depth first, and the first match wins. An object due to be destroyed is skipped with everything
// below it, so a dying dialog root is not taken up again.
GameObject* FindInTreeAlive(GameObject* root, const std::string& name) {
    if (!root || root->destroyRequested()) return nullptr;
    if (root->name == name) return root;
    for (auto& ch : root->children())
        if (GameObject* f = FindInTreeAlive(ch.get(), name)) return f;
    return nullptr;
}

}  // namespace

// Only forgets references: no dialog is destroyed here, and arrival work still waiting is dropped
// without being run.
void UIController::Dialog::Reset() {
    camera.Reset();
    root.Reset();
    blackPanel.Reset();
    blockTouch.Reset();
    listDialogShowing.clear();
    ClosingDialogs().clear();
    PendingArrivals().clear();
}

GameObject* FindObjectIncludingInactive(const std::string& name) {
    for (GameObject* r : Engine::Get().Roots())
        if (GameObject* f = FindInTreeAlive(r, name)) return f;
    return nullptr;
}

// Logs a missing part and returns null, so callers must test the result.
GameObject* ScreenPart(GameObject* root, const char* screen, const char* name) {
    GameObject* part = root ? Master::GetChildByName(root, name) : nullptr;
    if (!part) spdlog::error("{}: no object named \"{}\" below the UI root", screen, name);
    return part;
}

Label* ScreenLabel(GameObject* root, const char* screen, const char* name) {
    GameObject* part = ScreenPart(root, screen, name);
    Label* label = part ? part->GetComponent<Label>() : nullptr;
    // A missing part has already been logged by ScreenPart; this covers only a part without the
    // component.
    if (part && !label) spdlog::error("{}: \"{}\" has no Label", screen, name);
    return label;
}

void ToggleAudioSwitch(const GameObject* pressed, std::string_view soundSwitch,
                       std::string_view musicSwitch) {
    // Comes before the tests, so the click is heard even when the button matches neither switch.
    Master::PlaySoundButtonClick();
    AudioController* audio = Master::Audio.Get();
    if (!pressed || !audio) return;
    if (pressed->name == soundSwitch)
        audio->ToggleSound();
    else if (pressed->name == musicSwitch)
        audio->ToggleBackgroundMusic();
}

// ---------------------------------------------------------------- creation

void UIController::Awake() {
    GameObject* root = nullptr;
    // Takes the nearest object of that name, starting with this one and going up, before falling
    // back to a search of the scene.
    for (GameObject* o = &gameObject(); o && !root; o = o->parent())
        if (o->name == "UI Root") root = o;
    if (!root) root = Engine::Get().Find("UI Root");
    uiRoot = Ref<GameObject>(root);
    if (!root)
        spdlog::error("screen '{}': the scene has no object named \"UI Root\"", gameObject().name);
    camera = Ref<Camera>(CameraBelow(root));

    pf_transition = Master::GetGameObjectInPrefabs("UI/Transition");

    if (root) {
        // Created only when absent, so screens below the same root share one. It has to exist
        // before the anchors are looked up below the root.
        if (!Master::GetChildByName(root, "PosUI")) {
            if (GameObject* posUI =
                    Engine::Get().Instantiate(Master::GetGameObjectInPrefabs("PosUI"), root))
                posUI->name = "PosUI";
        }
        // The order is the index into pos: 0 left, 1 top, 2 right, 3 bottom, 4 center. ShowAnchor
        // and CloseAnchor cast dialog types to these indexes, so a new order would change where
        // dialogs enter and leave.
        static const char* const kAnchors[5] = {"Pos_Left", "Pos_Top", "Pos_Right", "Pos_Bottom",
                                                "Pos_Center"};
        pos.resize(5);
        for (int i = 0; i < 5; ++i) {
            GameObject* anchor = Master::GetChildByName(root, kAnchors[i]);
            anchors_[i] = Ref<GameObject>(anchor);
            if (!anchor)
                spdlog::error("screen '{}': no anchor named \"{}\" below the UI root",
                              gameObject().name, kAnchors[i]);
        }
        ReadAnchors();
    }

    BindDialogRoot();
    // Hidden before the hooks below, so a dialog opened from one of them is not hidden again.
    if (GameObject* dialogRoot = Dialog::root.Get()) dialogRoot->SetActive(false);

    // The hooks come last because they may use the root, camera, anchors and dialog root set
    // above.
    AssignObject();
    OnAwake();
}

void UIController::BindDialogRoot() {
    // Inactive objects must be searched too: the root is switched off while no dialog is open, and
    // a search of active ones would miss it and create a second.
    GameObject* existing = FindObjectIncludingInactive("Dialog Root");
    if (!existing) {
        GameObject* created = Engine::Get().Instantiate(
            Master::GetGameObjectInPrefabs("UI/Dialogs/Dialog Root"), nullptr);
        if (created) {
            created->transform().localPosition = Vec3();
            Dialog::root = Ref<GameObject>(created);
        }
    } else if (Dialog::root.Get() != existing) {
        // A dialog root placed in the scene, or one left from a screen whose reference was lost.
        Dialog::root = Ref<GameObject>(existing);
    }
    GameObject* dialogRoot = Dialog::root.Get();
    if (!dialogRoot) {
        spdlog::error(
            "no dialog root: the template \"UI/Dialogs/Dialog Root\" could not be created");
        return;
    }
    // Looked up on every bind, since the root may be a different object now. A missing child
    // leaves an empty reference, which the users test for.
    Dialog::blackPanel = Ref<GameObject>(Master::GetChildByName(dialogRoot, "Blackpanel"));
    Dialog::blockTouch = Ref<GameObject>(Master::GetChildByName(dialogRoot, "BlockTouch"));
    Dialog::camera = Ref<Camera>(CameraBelow(dialogRoot));
    SceneCameras::dialog = Dialog::camera;
}

void UIController::OnDestroy() {
    CancelInvoke();
    StopAllRoutines();
}

// ---------------------------------------------------------------- back

void UIController::ReadAnchors() {
    Screen* screen = Engine::Get().GetSystem<Screen>();
    // Remembered so that Update can tell when the screen has changed since this reading.
    anchorsGeneration_ = screen ? screen->generation() : 0;
    for (size_t i = 0; i < anchors_.size() && i < pos.size(); ++i) {
        GameObject* anchor = anchors_[i].Get();
        if (!anchor) continue;
        // Run by hand so the anchor sits right for the present screen before it is read; otherwise
        // pos could keep a place from the old size.
        if (ScreenAnchor* sticks = anchor->GetComponent<ScreenAnchor>()) sticks->Update();
        pos[i] = anchor->transform().position();
    }
}

void UIController::Update() {
    Screen* screen = Engine::Get().GetSystem<Screen>();
    if (screen && screen->generation() != anchorsGeneration_) {
        // The positions are read before the hook, so OnAnchorsMoved sees the new ones.
        ReadAnchors();
        OnAnchorsMoved();
    }
    // Only the registered screen answers, so one press is not handled twice while two screens
    // exist.
    if (Engine::Get().input().GetBackDown() && Master::UI.Get() == this) HandleBack();
    OnUpdate();
}

bool UIController::OnMessage(std::string_view name, const MessageArg& arg) {
    // Takes the same path as the back key, so this message also closes an open dialog before it
    // leaves the screen.
    if (name == "OnBack") {
        HandleBack();
        return true;
    }
    return false;
}

DialogController* UIController::TopOpenDialog() {
    auto& list = Dialog::listDialogShowing;
    auto& closing = ClosingDialogs();
    // Newest first. With A and B open and B flying out, A is returned; a dialog without a
    // controller is passed over, as it has no OnBack to call.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        GameObject* d = it->Get();
        if (!d || d->destroyRequested() || Contains(closing, d)) continue;
        if (DialogController* c = d->GetComponent<DialogController>()) return c;
    }
    return nullptr;
}

void UIController::HandleBack() {
    // Mid-transition the screen going away is not the one the player is looking at.
    if (hl::Transition::FindRunning()) return;
    if (DialogController* top = TopOpenDialog()) {
        top->OnBack();
        return;
    }
    // True means the press was used up, and the screen's own OnBack is not called.
    if (BackHandlers::Handle()) return;
    OnBack();
}

// ---------------------------------------------------------------- anchors

Vec3 UIController::ShowAnchor(DialogController::ShowDialogType type, bool* known) const {
    int index = static_cast<int>(type);
    bool inRange = index >= 0 && index <= 4;
    if (known) *known = inRange;
    // An unknown type gives the origin and known = false. A valid type without anchors, as when
    // there is no UI root, gives the origin with known = true.
    return inRange && static_cast<size_t>(index) < pos.size() ? pos[index] : Vec3();
}

Vec3 UIController::CloseAnchor(DialogController::CloseDialogType type) const {
    int index = static_cast<int>(type);
    // A type outside 0 to 3 leaves by the top.
    if (index < 0 || index > 3) index = kPosTop;
    return static_cast<size_t>(index) < pos.size() ? pos[index] : Vec3();
}

// ---------------------------------------------------------------- dialogs

GameObject* UIController::ShowDialog(const std::string& dialogName, float duration,
                                     std::vector<std::string> agruments,
                                     std::function<void()> onComplete,
                                     std::function<void()> onCloseComplete,
                                     DialogController::ShowDialogType showDialogType,
                                     bool isBlockTouch, bool isTouchAnywhereToCloseDialog,
                                     bool isHightlight) {
    auto& list = Dialog::listDialogShowing;
    // A dialog destroyed with its scene no longer counts as open.
    EraseDead(list);
    GameObject* root = Dialog::root.Get();
    if (!root) {
        spdlog::error("cannot open dialog '{}': there is no dialog root", dialogName);
        return nullptr;
    }
    root->SetActive(true);
    // Both covers are shared by all open dialogs, so the newest one's flags apply to the whole
    // stack.
    if (GameObject* o = Dialog::blockTouch.Get()) o->SetActive(isBlockTouch);
    if (GameObject* o = Dialog::blackPanel.Get()) o->SetActive(isHightlight);

    // Runs before the new dialog joins the list, so the new one keeps the depth its template gives
    // it.
    for (size_t i = 0; i < list.size(); ++i)
        if (Panel* panel = DialogController::PanelOf(list[i].Get()))
            panel->depth = kOlderDialogTopDepth - static_cast<int>(i);

    GameObject* dialog =
        Engine::Get().Instantiate(Master::GetGameObjectInPrefabs("UI/Dialogs/" + dialogName), root);
    if (!dialog) {
        spdlog::error(
            "cannot open dialog '{}': template \"Prefabs/UI/Dialogs/{}\" is missing or broken",
            dialogName, dialogName);
        // Nothing else is open: do not leave the screen dimmed and blocked.
        if (list.empty()) HideDialogRoot();
        return nullptr;
    }

    SetLayerInTree(dialog, root->layer);

    DialogController* controller = dialog->GetComponent<DialogController>();
    // The close callback is handed to the controller and is not called from here. OnOpen runs
    // before the flight starts, so the content can be set up while the dialog is still
    // transparent.
    if (controller)
        controller->OnOpen(agruments, std::move(onCloseComplete));
    else
        spdlog::warn("dialog '{}' has no dialog component; it cannot close itself", dialogName);

    if (Panel* panel = DialogController::PanelOf(dialog)) {
        panel->alpha = 0;
        // Real time lets the dialog appear while the game is frozen.
        Tween::Fade(panel, 1.0f, duration).SetRealTime();
    }
    // Listed before it arrives, so a back press during the flight already reaches it.
    list.emplace_back(dialog);

    bool known = false;
    Vec3 start = ShowAnchor(showDialogType, &known);
    // Must precede the move below, which starts from the current position. With an unknown type
    // the dialog flies from where its template puts it.
    if (known) dialog->transform().SetPosition(start);

    Ref<DialogController> ref(controller);
    auto& pending = PendingArrivals();
    // Drops the work of dialogs destroyed in flight, which will not arrive.
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](const PendingArrival& p) { return !p.dialog; }),
                  pending.end());
    // The dialog's own arrival step runs before the opener's callback. The Ref skips it when there
    // is no controller, while the callback still runs.
    pending.push_back({Ref<GameObject>(dialog), [ref, onComplete = std::move(onComplete)] {
                           if (DialogController* c = ref.Get()) c->OnShowComplete();
                           if (onComplete) onComplete();
                       }});
    Ref<GameObject> arriving(dialog);
    Tween::Move(dialog, pos.size() > kPosCenter ? pos[kPosCenter] : Vec3(), duration)
        .SetRealTime()
        .SetEase(kDefaultEase)
        .OnComplete([arriving] { Arrive(arriving.Get()); });
    return dialog;
}

// speed is passed on as the length of the fade and the move, so a larger value closes more slowly.
void UIController::CloseDialog(GameObject* dialog, float speed, std::function<void()> onComplete,
                               DialogController::CloseDialogType closeDialogType, bool isBlockTouch,
                               bool isTouchAnywhereToCloseDialog, bool isHightlight) {
    if (!dialog || !dialog->IsAlive() || dialog->destroyRequested()) return;
    auto& closing = ClosingDialogs();
    EraseDead(closing);
    if (Contains(closing, dialog)) return;
    // Listed before the arrival below, so arrival work that closes this same dialog counts as a
    // second close and is ignored.
    closing.emplace_back(dialog);

    // A dialog closed while still flying in arrives first, where it is, so whatever it does on
    // arrival (the result dialog records progress and pays rewards) runs exactly once and before
    // its close callback. The arrival may destroy the dialog itself.
    Arrive(dialog);
    if (!dialog->IsAlive() || dialog->destroyRequested()) return;
    // Stops the flight in, which would otherwise compete with the flight out.
    Tween::Kill(dialog);
    Vec3 end = CloseAnchor(closeDialogType);
    if (Panel* panel = DialogController::PanelOf(dialog)) {
        Tween::Kill(&panel->gameObject());
        // A dialog closed halfway through its fade-in jumps to full opacity and fades out from
        // there.
        panel->alpha = 1;
        Tween::Fade(panel, 0.0f, speed).SetRealTime();
    }
    Ref<GameObject> ref(dialog);
    Tween::Move(dialog, end, speed)
        .SetRealTime()
        .OnComplete([ref, onComplete = std::move(onComplete)] {
            GameObject* d = ref.Get();
            // A dialog destroyed during the flight out, for example with its scene, ends here and
            // onComplete is not called.
            if (!d) return;
            auto& list = Dialog::listDialogShowing;
            EraseDead(list);
            // The closing dialog is still listed, so a size of 1 means nothing else is open. With
            // A and B open and B closing, the size is 2 and list[0], A, comes to the front.
            if (list.size() < 2) {
                HideDialogRoot();
            } else if (Panel* below = DialogController::PanelOf(list[list.size() - 2].Get())) {
                below->depth = kUncoveredDialogDepth;
            }
            // Called after the root was hidden, so a dialog opened by the callback switches it on
            // again and it stays on. The closing dialog is still alive and listed at this point.
            if (onComplete) onComplete();
            // Removed by identity, not by position, because the callback may have changed the
            // list.
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [d](const Ref<GameObject>& r) { return r.Get() == d; }),
                       list.end());
            Engine::Get().Destroy(d);
        });
}

// ---------------------------------------------------------------- transition

void UIController::Transition(std::function<void()> onHalfComplete,
                              std::function<void()> onComplete, float time, float delay) {
    GameObject* obj = pf_transition ? Engine::Get().Instantiate(pf_transition, nullptr) : nullptr;
    // The method's own name hides the class here, hence the full hl::Transition.
    hl::Transition* transition = obj ? obj->GetComponent<hl::Transition>() : nullptr;
    if (!transition) {
        // Without the doors the scene change still has to happen.
        spdlog::error(
            "transition template \"UI/Transition\" is missing or has no Transition; "
            "changing without doors");
        if (obj) Engine::Get().Destroy(obj);
        // Both actions run at once and in their usual order, so the scene load still comes before
        // the completion; time and delay are ignored.
        if (onHalfComplete) onHalfComplete();
        if (onComplete) onComplete();
        return;
    }
    obj->transform().localPosition = Vec3();
    obj->transform().localEulerAngles = Vec3();
    // Nothing here keeps the object; HandleBack finds it through FindRunning and ignores back
    // presses while it runs.
    transition->doTransition(std::move(onHalfComplete), std::move(onComplete), time, delay);
}

}  // namespace hl
