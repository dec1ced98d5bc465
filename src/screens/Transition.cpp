/*
 * The scene change runs as a chain in which each phase starts the next: doTransition closes the
 * doors, the right door's tween calls OnDoorsClosed, a wait calls OpenDoors, and the returning
 * right door calls Finish. The caller's two actions are moved from phase to phase until their turn
 * comes. Delayed callbacks hold a Ref rather than a raw pointer, so if the object is destroyed
 * midway the remaining phases and their actions do not run. A missing door shortens the chain but
 * still runs both actions.
 */
#include "screens/Transition.h"

#include <spdlog/spdlog.h>

#include "core/AudioController.h"
#include "core/Master.h"
#include "platform/animation/Tween.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {
constexpr const char* kDoorSound = "snd_transition";
}

void Transition::Awake() { Engine::Get().DontDestroyOnLoad(&gameObject()); }

void Transition::OnDestroy() {
    CancelInvoke();
    StopAllRoutines();
}

// Only the root objects themselves are examined, so a transition parented to something else would
// not be found. Later roots overwrite earlier ones, and one already marked for destruction no
// longer counts as running.
Transition* Transition::FindRunning() {
    Transition* found = nullptr;
    for (GameObject* root : Engine::Get().Roots()) {
        if (root->destroyRequested()) continue;
        if (Transition* t = root->GetComponent<Transition>()) found = t;
    }
    return found;
}

void Transition::SetLoadingShown(bool shown) {
    if (GameObject* label = loadingLabel.Get()) label->SetActive(shown);
}

void Transition::PlayDoorSound() {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound(kDoorSound, 1.0f);
}

void Transition::StopSounds() {
    if (AudioController* audio = Master::Audio.Get()) audio->StopSound();
}

void Transition::doTransition(std::function<void()> onHalfComplete,
                              std::function<void()> onComplete, float time, float delay) {
    GameObject* self = &gameObject();
    leftDoor = Ref<GameObject>(Master::GetChildByName(self, "LeftDoor"));
    rightDoor = Ref<GameObject>(Master::GetChildByName(self, "RightDoor"));
    loadingLabel = Ref<GameObject>(Master::GetChildByName(self, "LoadingLabel"));
    logo = Ref<GameObject>(Master::GetChildByName(self, "Logo"));

    if (Picture* picture = logo ? logo->GetComponent<Picture>() : nullptr) {
        picture->color = Color{1, 1, 1, 0};
        Tween::Fade(picture, 1.0f, time).SetRealTime();
    }
    SetLoadingShown(false);

    GameObject* left = leftDoor.Get();
    GameObject* right = rightDoor.Get();
    if (!left || !right) {
        // A broken template must not swallow the scene change it was asked to cover.
        spdlog::error("transition '{}' has no \"LeftDoor\" or \"RightDoor\"; skipping the doors",
                      self->name);
        // A time of 0 is carried on to OpenDoors, so the logo fade there is instant too; the delay
        // is still waited.
        OnDoorsClosed(std::move(onHalfComplete), std::move(onComplete), 0.0f, delay);
        return;
    }
    // Only the left door's x is remembered. The right door returns to its negative, so the doors
    // must start symmetrically about x = 0: with the left at -6, the right goes back to 6.
    firstPos_ = left->transform().position().x;
    PlayDoorSound();
    Tween::MoveX(left, 0.0f, time).SetRealTime().SetEase(kDefaultEase);
    Ref<Transition> ref(this);
    // Both doors share time and easing, so one completion callback is enough to mark the doors as
    // closed.
    Tween::MoveX(right, 0.0f, time)
        .SetRealTime()
        .SetEase(kDefaultEase)
        .OnComplete([ref, onHalfComplete = std::move(onHalfComplete),
                     onComplete = std::move(onComplete), time, delay]() mutable {
            if (Transition* t = ref.Get())
                t->OnDoorsClosed(std::move(onHalfComplete), std::move(onComplete), time, delay);
        });
}

void Transition::OnDoorsClosed(std::function<void()> onHalfComplete,
                               std::function<void()> onComplete, float time, float delay) {
    SetLoadingShown(true);
    StopSounds();
    // Sounds are stopped first, so one started by the action is not cut off. The member is emptied
    // before the call, which lets the action set a new one.
    if (tempOnHalfComplete) {
        std::function<void()> action = std::move(tempOnHalfComplete);
        tempOnHalfComplete = nullptr;
        action();
    } else if (onHalfComplete) {
        onHalfComplete();
    }
    Ref<Transition> ref(this);
    Master::WaitAndDo(
        delay,
        [ref, onComplete = std::move(onComplete), time]() mutable {
            if (Transition* t = ref.Get()) t->OpenDoors(std::move(onComplete), time);
        },
        this, true);
}

void Transition::OpenDoors(std::function<void()> onComplete, float time) {
    SetLoadingShown(false);
    PlayDoorSound();
    if (Picture* picture = logo ? logo->GetComponent<Picture>() : nullptr)
        Tween::Fade(picture, 0.0f, time * 0.5f).SetRealTime();
    GameObject* left = leftDoor.Get();
    GameObject* right = rightDoor.Get();
    if (!left || !right) {
        Finish(std::move(onComplete));
        return;
    }
    Tween::MoveX(left, firstPos_, time).SetRealTime().SetEase(kDefaultEase);
    Ref<Transition> ref(this);
    Tween::MoveX(right, -firstPos_, time)
        .SetRealTime()
        .SetEase(kDefaultEase)
        .OnComplete([ref, onComplete = std::move(onComplete)]() mutable {
            if (Transition* t = ref.Get()) t->Finish(std::move(onComplete));
        });
}

void Transition::Finish(std::function<void()> onComplete) {
    StopSounds();
    // Read only now, so the scene loaded half-way has until the doors are open to set it.
    if (tempOnComplete) {
        std::function<void()> action = std::move(tempOnComplete);
        tempOnComplete = nullptr;
        action();
    } else if (onComplete) {
        onComplete();
    }
    // Destroyed after the action, so FindRunning still reports this transition while the action
    // runs.
    Engine::Get().Destroy(&gameObject());
}

}  // namespace hl
