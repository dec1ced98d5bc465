/*
 * Plays the ending as a chain of timed steps. Awake collects the parts, Start fades the black
 * panel in, and the end of that fade calls ShowSequence for page 0. ShowSequence fades out the
 * page on show, waits, then brings in the page at currentSequenceIndex, or loads the title scene
 * once the index has passed the last page. From then on a click on the next button raises the
 * index and calls ShowSequence again. isCanClickNext is the lock between the two: closed when a
 * step starts, opened when its page is in.
 */
#include "screens/EndingController.h"

#include <spdlog/spdlog.h>

#include "core/AudioController.h"
#include "core/Master.h"
#include "platform/animation/Tween.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {

constexpr float kBlackFade = 5.0f;
constexpr float kPageFadeOut = 0.5f;
// Must stay longer than kPageFadeOut: with 0.6 s against 0.5 s the old page has been gone for
// about 0.1 s when the next one starts to appear.
constexpr float kPageWait = 0.6f;
constexpr float kPageFadeIn = 2.0f;
constexpr float kLockedButtonAlpha = 0.45f;  // the next button while a fade runs

Panel* PanelOn(GameObject* obj) { return obj ? obj->GetComponent<Panel>() : nullptr; }

}  // namespace

GameObject* EndingController::StartEnding() {
    TemplatePtr tpl = Master::GetGameObjectInPrefabs(kTemplate);
    GameObject* ending = tpl ? Engine::Get().Instantiate(tpl, nullptr) : nullptr;
    if (!ending)
        spdlog::error("the ending cannot play: template \"Prefabs/{}\" is missing", kTemplate);
    return ending;
}

void EndingController::AssignObjects() {
    GameObject* self = &gameObject();
    GameObject* black = Master::GetChildByName(self, "BlackPanel");
    blackPanel = Ref<Panel>(PanelOn(black));
    blockTouch = Ref<GameObject>(Master::GetChildByName(self, "BlockTouch"));
    nextButton = Ref<GameObject>(Master::GetChildByName(self, "NextSequenceButton"));
    if (!blackPanel || !nextButton)
        spdlog::error("ending '{}': no \"BlackPanel\" panel or no \"NextSequenceButton\"",
                      self->name);
    listSequences.clear();
    if (GameObject* sequences = Master::GetChildByName(self, "Sequences")) {
        for (int i = 0; i < sequences->transform().childCount(); ++i) {
            GameObject* page = &sequences->transform().GetChild(i)->gameObject();
            Panel* panel = PanelOn(page);
            if (!panel) spdlog::error("ending page '{}' has no panel; it cannot fade", page->name);
            // A page without a panel still takes its slot as an empty Ref, so the indexes keep
            // matching the order of the children.
            listSequences.emplace_back(panel);
            // ShowSequence takes an active page for the one to fade out, so the pages have to
            // start inactive.
            page->SetActive(false);
        }
    }
    if (Panel* panel = blackPanel.Get()) panel->alpha = 0;
    if (GameObject* blocker = blockTouch.Get()) blocker->SetActive(false);
    if (GameObject* button = nextButton.Get()) button->SetActive(true);
}

void EndingController::Start() {
    StartEndingFirst();
    if (AudioController* audio = Master::Audio.Get())
        audio->PlayBackgroundMusic("bg_ending", 0.7f, true);
}

void EndingController::OnDestroy() {
    CancelInvoke();
    StopAllRoutines();
}

void EndingController::StartEndingFirst() {
    Time::timeScale = 1.0f;
    SetCanClickNext(false);
    currentSequenceIndex = 0;
    Panel* black = blackPanel.Get();
    // Without the black panel there is no fade whose end could start the pages, so they start
    // directly.
    if (!black) {
        ShowSequence();
        return;
    }
    black->gameObject().SetActive(true);
    black->alpha = 0;
    // The callbacks hold a Ref and look the component up when they fire, because the overlay can
    // be destroyed while a fade or a wait is running.
    Ref<EndingController> self(this);
    Tween::Fade(black, 1.0f, kBlackFade).SetRealTime().OnComplete([self] {
        if (EndingController* ending = self.Get()) ending->ShowSequence();
    });
}

void EndingController::ShowSequence() {
    SetCanClickNext(false);
    // On the first call no page is active and the loop does nothing; later it finds the page the
    // player is leaving.
    for (const Ref<Panel>& page : listSequences) {
        Panel* panel = page.Get();
        if (!panel || !panel->gameObject().activeSelf()) continue;
        Ref<GameObject> obj(&panel->gameObject());
        Tween::Fade(panel, 0.0f, kPageFadeOut).SetRealTime().OnComplete([obj] {
            if (GameObject* o = obj.Get()) o->SetActive(false);
        });
    }
    Ref<EndingController> self(this);
    Master::WaitAndDo(
        kPageWait,
        [self] {
            EndingController* ending = self.Get();
            if (!ending) return;
            const int index = ending->currentSequenceIndex;
            // With three pages, indexes 0 to 2 show a page and the click after the last one
            // arrives here with 3. An empty list ends the same way at index 0. The button stays
            // locked while the scene loads.
            if (index >= static_cast<int>(ending->listSequences.size())) {
                Engine::Get().LoadScene("FirstMenu");
                return;
            }
            Panel* page = ending->listSequences[index].Get();
            // An empty slot has no fade-in to unlock the button, so it is unlocked here; otherwise
            // the ending would stop at this step.
            if (!page) {
                ending->SetCanClickNext(true);
                return;
            }
            spdlog::info("ending: {}", page->gameObject().name);
            // Earlier tweens on the page are ended before its alpha is reset, so they cannot work
            // against the new fade-in.
            Tween::Kill(&page->gameObject());
            page->gameObject().SetActive(true);
            page->alpha = 0;
            Tween::Fade(page, 1.0f, kPageFadeIn).SetRealTime().OnComplete([self] {
                if (EndingController* e = self.Get()) e->SetCanClickNext(true);
            });
        },
        this, true);
}

void EndingController::SetCanClickNext(bool can) {
    isCanClickNext = can;
    if (Panel* panel = PanelOn(nextButton.Get())) panel->alpha = can ? 1.0f : kLockedButtonAlpha;
}

void EndingController::NextButton_OnClick() {
    if (!isCanClickNext) return;
    ++currentSequenceIndex;
    ShowSequence();
}

bool EndingController::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "NextButton_OnClick") {
        NextButton_OnClick();
        return true;
    }
    return false;
}

}  // namespace hl
