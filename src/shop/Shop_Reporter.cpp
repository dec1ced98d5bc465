/*
 * Shows a notice as a chain of tweens: the drop and fade-in run together, and the end of the drop
 * starts a delayed rise and fade-out, whose end deactivates the view. Report is the static way in
 * and needs the instance that Start registers, so a notice sent before then is only logged.
 */
#include "shop/Shop_Reporter.h"

#include <spdlog/spdlog.h>

#include "core/Master.h"
#include "platform/animation/Tween.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {
// In seconds: a notice takes 0.3 to drop, holds for 1.0 and takes 0.3 to leave, 1.6 in all.
constexpr float kMove = 0.3f;
constexpr float kHold = 1.0f;
}  // namespace

// For example, "Paid" with kSuccess gives "Success: Paid". On an unknown type `out` is left
// untouched.
bool Shop_Reporter::LabelText(std::string_view reporter, int type, std::string& out) {
    switch (type) {
        case kError:
            out = "Error: " + std::string(reporter);
            return true;
        case kSuccess:
            out = "Success: " + std::string(reporter);
            return true;
        case kPlain:
            out = std::string(reporter);
            return true;
        default:
            return false;
    }
}

void Shop_Reporter::Report(std::string_view reporter, int type) {
    if (Shop_Reporter* r = Instance.Get()) {
        r->SetReporter(reporter, type);
        return;
    }
    spdlog::warn("notice without a notice service: {}", reporter);
}

void Shop_Reporter::Awake() {
    GameObject* root = &gameObject();
    // Climbs from this object towards the root and stops at the first panel found, or after an
    // object without a parent.
    for (GameObject* o = root; o && !panel_Reporter;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        panel_Reporter = Ref<Panel>(o->GetComponent<Panel>());
    GameObject* label = Master::GetChildByName(root, "Label");
    label_Reporter = Ref<Label>(label ? label->GetComponent<Label>() : nullptr);
    camera_Reporter = Ref<GameObject>(Master::GetChildByName(root, "View"));
    if (!label_Reporter || !camera_Reporter || !panel_Reporter)
        spdlog::error("notice: needs a 'View' with a 'Label' and a panel on or above it");
    if (GameObject* view = camera_Reporter.Get()) view->SetActive(false);
}

void Shop_Reporter::Start() {
    Instance = Ref<Shop_Reporter>(this);
    transform().localPosition = {0, kHiddenY, 0};
    if (Panel* panel = panel_Reporter.Get()) panel->SetAlpha(0);
}

void Shop_Reporter::Update() {
    if (Engine::Get().input().GetKeyDown(Input::Key::Space)) SetReporter("Test", kSuccess);
}

void Shop_Reporter::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void Shop_Reporter::SetReporter(std::string_view reporter, int type) {
    // Happens for an unknown type too: the label then keeps its last text, but the notice still
    // plays.
    if (GameObject* view = camera_Reporter.Get()) view->SetActive(true);
    std::string text;
    if (Label* label = label_Reporter.Get(); label && LabelText(reporter, type, text))
        label->text = text;
    Panel* panel = panel_Reporter.Get();
    if (panel) Tween::Fade(panel, 1, kMove).SetEase(Ease::Linear).SetRealTime();
    GameObject* self = &gameObject();
    Ref<Shop_Reporter> me(this);
    // The height is not reset first, so a notice arriving while another is on screen moves from
    // wherever the object is.
    Tween::LocalMoveY(self, kShownY, kMove).SetEase(Ease::OutBack).SetRealTime().OnComplete([me] {
        Shop_Reporter* r = me.Get();
        if (!r) return;
        // The rise and the fade share the same delay and duration, so they leave together.
        Tween::LocalMoveY(&r->gameObject(), kHiddenY, kMove)
            .SetEase(Ease::InBack)
            .SetDelay(kHold)
            .SetRealTime();
        if (Panel* p = r->panel_Reporter.Get())
            Tween::Fade(p, 0, kMove)
                .SetEase(Ease::Linear)
                .SetDelay(kHold)
                .SetRealTime()
                .OnComplete([me] {
                    // Looked up again because the notice may have been destroyed during the hold.
                    // The view goes inactive only here, as doing it earlier would cut off the
                    // fade.
                    if (Shop_Reporter* r2 = me.Get())
                        if (GameObject* view = r2->camera_Reporter.Get()) view->SetActive(false);
                });
    });
}

}  // namespace hl
