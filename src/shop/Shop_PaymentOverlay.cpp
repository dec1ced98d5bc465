/*
 * Slides the payment method page over the shop and runs the loading indicator. Opening activates
 * the body and backdrop first and then animates; closing animates first and leaves their
 * visibility to the slide's completion, which goes by isShow. Awake must run before the rest,
 * since it finds the objects the other methods use, and a missing one is logged there and skipped
 * later. Closing also ends the loading state, and the web view and card form are reached through
 * hooks that may be unset.
 */
#include "shop/Shop_PaymentOverlay.h"

#include <spdlog/spdlog.h>

#include "core/Master.h"
#include "core/TouchController.h"
#include "platform/ui/Widgets.h"
#include "shop/PaymentHooks.h"
#include "shop/Shop_ChosingPage.h"

namespace hl {

namespace {
constexpr float kSpinTurn = 1.0f;  // seconds per turn of the spinner
}

// Gives null for a position past the end: with three children, Child(3) fails the test 3 > 3. The
// index must not be negative, as only the upper bound is tested.
GameObject* Shop_PaymentOverlay::Child(int index) const {
    Transform* t = transform().childCount() > index ? transform().GetChild(index) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

Panel* Shop_PaymentOverlay::OwnPanel() const { return gameObject().GetComponent<Panel>(); }

void Shop_PaymentOverlay::Awake() {
    Instance = Ref<Shop_PaymentOverlay>(this);
    GameObject* root = &gameObject();
    GameObject* loading = Master::GetChildByName(root, "Loading");
    panel_Loading = Ref<Panel>(loading ? loading->GetComponent<Panel>() : nullptr);
    spinner = Ref<GameObject>(Master::GetChildByName(root, "Spinner"));
    BlackPanel = Ref<GameObject>(Master::GetChildByName(root, "BlackPanel_BlockTouch"));
    if (!panel_Loading || !spinner || !BlackPanel || !Child(kMethodPageChild))
        spdlog::error(
            "payment overlay: needs 'Loading' with a panel, 'Spinner', "
            "'BlackPanel_BlockTouch' and the method page at child 3");
}

void Shop_PaymentOverlay::Start() {
    // This starts the usual half-second fade and slide; the steps below kill those tweens and set
    // their end values directly.
    ClosePayment();
    LoadingClose();
    // The scene starts with the overlay hidden, not sliding out of view.
    if (GameObject* page = Child(kMethodPageChild)) {
        Tween::Kill(page);
        page->transform().localPosition = {0, kPageHiddenY, 0};
    }
    Tween::Kill(&gameObject());
    if (Panel* panel = OwnPanel()) {
        Tween::Kill(&panel->gameObject());
        panel->SetAlpha(0);
    }
    // Done by hand, not left to the completion of the slide killed above.
    if (GameObject* body = Child(kBodyChild)) body->SetActive(false);
    if (GameObject* black = BlackPanel.Get()) black->SetActive(false);
}

void Shop_PaymentOverlay::OnDestroy() {
    // A newer overlay may have registered itself in its own Awake; its registration must survive
    // this one's end.
    if (Instance.Get() == this) Instance.Reset();
}

void Shop_PaymentOverlay::OpenPayment(const ProductData& Data) {
    isShow = true;
    if (GameObject* body = Child(kBodyChild)) body->SetActive(true);
    if (GameObject* black = BlackPanel.Get()) black->SetActive(true);
    if (Panel* panel = OwnPanel()) Tween::Fade(panel, 1, kSlide).SetRealTime();
    GameObject* page = Child(kMethodPageChild);
    if (page) Tween::LocalMove(page, {0, kPageShownY, 0}, kSlide).SetRealTime();
    // Keeps the address, not a copy, so a temporary must not be passed. Closing does not clear it:
    // the last pack stays readable afterwards.
    currentProductData = &Data;
    if (Shop_ChosingPage* chosing = page ? page->GetComponent<Shop_ChosingPage>() : nullptr)
        chosing->UpdateGem(Data);
}

void Shop_PaymentOverlay::ClosePayment() {
    if (PaymentHooks::destroyWebView) PaymentHooks::destroyWebView();
    // Must be false before the slide ends, because the completion below copies it into the active
    // flags.
    isShow = false;
    if (Panel* panel = OwnPanel()) Tween::Fade(panel, 0, kSlide).SetRealTime();
    // The completion holds a Ref instead of `this`, so an overlay destroyed during the slide is
    // found as null.
    Ref<Shop_PaymentOverlay> me(this);
    if (GameObject* page = Child(kMethodPageChild)) {
        Tween::LocalMove(page, {0, kPageHiddenY, 0}, kSlide).SetRealTime().OnComplete([me] {
            Shop_PaymentOverlay* o = me.Get();
            if (!o) return;
            // Opened again during the slide: stays visible.
            if (GameObject* body = o->Child(kBodyChild)) body->SetActive(o->isShow);
            if (GameObject* black = o->BlackPanel.Get()) black->SetActive(o->isShow);
        });
    }
    if (PaymentHooks::hideCardForm) PaymentHooks::hideCardForm();
    LoadingClose();
}

TweenHandle SpinForever(GameObject& spinner, float secondsPerTurn) {
    // Starting from zero makes the loop seamless, since -360 degrees looks the same as upright.
    // Linear easing keeps the speed even across the joint: at one second per turn, a quarter turn
    // takes 0.25 s.
    spinner.transform().localEulerAngles = {0, 0, 0};
    return Tween::Rotate(&spinner, {0, 0, -360}, secondsPerTurn)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .SetRealTime();
}

void Shop_PaymentOverlay::LoadingPayment() {
    Panel* panel = panel_Loading.Get();
    if (panel) {
        panel->SetAlpha(1);
        for (int i = 0; i < 2 && i < panel->transform().childCount(); ++i)
            panel->transform().GetChild(i)->gameObject().SetActive(true);
    }
    if (GameObject* s = spinner.Get()) {
        s->SetActive(true);
        // A second call without LoadingClose between would otherwise lose the handle of a tween
        // still turning the same spinner.
        tween_Loading.Kill();
        tween_Loading = SpinForever(*s, kSpinTurn);
    }
    // The touch router stops; the indicator's shade takes every press on the widgets.
    if (TouchController* touch = Master::Touch.Get()) touch->gameObject().SetActive(false);
}

// Also called when nothing is loading, by Start and ClosePayment. Calls are not counted: one close
// ends the loading state after several LoadingPayment calls and turns the touch router back on.
void Shop_PaymentOverlay::LoadingClose() {
    Panel* panel = panel_Loading.Get();
    if (panel) {
        panel->SetAlpha(0);
        for (int i = 1; i >= 0; --i)
            if (i < panel->transform().childCount())
                panel->transform().GetChild(i)->gameObject().SetActive(false);
    }
    tween_Loading.Kill();
    if (GameObject* s = spinner.Get()) s->SetActive(false);
    if (TouchController* touch = Master::Touch.Get()) touch->gameObject().SetActive(true);
}

bool Shop_PaymentOverlay::IsLoading() const {
    // The alpha serves as the loading flag. It is set without a fade, so the answer changes at
    // once; without a panel it stays false.
    const Panel* panel = panel_Loading.Get();
    return panel && panel->alpha > 0;
}

bool Shop_PaymentOverlay::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "ClosePayment") return false;
    ClosePayment();
    return true;
}

}  // namespace hl
