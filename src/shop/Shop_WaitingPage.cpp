/*
 * Fills and shows the waiting view, and keeps the page's address for the copy button. Awake finds
 * the widgets and wires the buttons, then Start hides the view, so Show belongs after both.
 * ShowBrowserUnavailable replaces only the hint and must follow Show, which would overwrite it.
 */
#include "shop/Shop_WaitingPage.h"

#include <spdlog/spdlog.h>

#include "core/Master.h"
#include "platform/ui/Widgets.h"
#include "platform/window/Window.h"
#include "shop/Shop_PaymentOverlay.h"

namespace hl {

namespace {

constexpr float kSpinTurn = 1.2f;  // seconds per turn

void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->text = text;
}

}  // namespace

std::string Shop_WaitingPage::HostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const size_t start = scheme + 3;
    // With no delimiter the search gives npos; the length is then huge and substr stops at the end
    // of the text.
    std::string host = url.substr(start, url.find_first_of("/?#", start) - start);
    // Searches from the right, so a user part that itself contains an @ is removed whole.
    if (const size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    return host;
}

void Shop_WaitingPage::Awake() {
    Instance = Ref<Shop_WaitingPage>(this);
    GameObject* root = &gameObject();
    view = Ref<GameObject>(Master::GetChildByName(root, "WaitView"));
    spinner = Ref<GameObject>(Master::GetChildByName(root, "WaitSpinner"));
    hint = Master::GetChildComponent<Label>(root, "WaitHint", "waiting page");
    address = Master::GetChildComponent<Label>(root, "WaitAddress", "waiting page");
    btnCancel = Master::GetChildComponent<Button>(root, "Btn_CancelWait", "waiting page");
    btnCopy = Master::GetChildComponent<Button>(root, "Btn_CopyAddress", "waiting page");
    if (!view) spdlog::error("waiting page: no 'WaitView'");
    if (Button* b = btnCancel.Get()) {
        // onCancel is read at the press, so it can be set after Awake; when unset, the press does
        // nothing.
        b->onClick = [this](Button&) {
            // The handler may hide this page; it is called from a copy.
            if (const std::function<void()> cancel = onCancel) cancel();
        };
    }
    if (Button* b = btnCopy.Get()) {
        b->onClick = [this](Button&) {
            if (!Window::CopyToClipboard(url_)) spdlog::warn("the address could not be copied");
        };
    }
}

void Shop_WaitingPage::Start() { Hide(); }

void Shop_WaitingPage::OnDestroy() {
    // Stops the endless tween before the page goes.
    spin_.Kill();
    if (Instance.Get() == this) Instance.Reset();
}

void Shop_WaitingPage::Show(const std::string& url) {
    const std::string host = HostOf(url);
    // Without a host the short sentence is used, which avoids empty brackets.
    SetText(hint, host.empty() ? "Finish the payment in your browser."
                               : "Finish the payment in your browser (" + host + ").");
    url_ = url;
    SetText(address, url);
    if (GameObject* v = view.Get()) v->SetActive(true);
    if (GameObject* s = spinner.Get()) {
        // Show may be called again while shown; the old tween must end before its handle is
        // replaced.
        spin_.Kill();
        spin_ = SpinForever(*s, kSpinTurn);
    }
}

void Shop_WaitingPage::ShowBrowserUnavailable() {
    SetText(hint, "No browser opened. Open this address in your browser to pay:");
}

void Shop_WaitingPage::Hide() {
    // The address and texts stay as they were until the next Show replaces them.
    spin_.Kill();
    if (GameObject* v = view.Get()) v->SetActive(false);
}

bool Shop_WaitingPage::IsShown() const {
    const GameObject* v = view.Get();
    // Without a view this stays false, even after Show.
    return v && v->activeSelf();
}

}  // namespace hl
