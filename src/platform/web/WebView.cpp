/*
 * Builds views through a replaceable factory and carries out the player's close request.
 */
#include "platform/web/WebView.h"

#include "platform/web/HeadlessWebView.h"

namespace hl {

namespace {
WebView::Factory& CurrentFactory() {
    static WebView::Factory factory;
    return factory;
}
}  // namespace

std::unique_ptr<WebView> WebView::Create() {
    if (const Factory& factory = CurrentFactory()) {
        // A factory that returns null also ends in the headless view.
        if (auto view = factory()) return view;
    }
    return std::make_unique<HeadlessWebView>();
}

void WebView::SetFactory(Factory factory) { CurrentFactory() = std::move(factory); }

bool WebView::RequestClose() {
    bool allow = true;
    if (const ShouldClose handler = onShouldClose) {
        std::weak_ptr<bool> alive = alive_;
        allow = handler(*this);
        // The handler destroyed the view: answer without touching a member.
        if (alive.expired()) return allow;
    }
    if (allow) {
        StopLoading();
        shown_ = false;
    }
    return allow;
}

}  // namespace hl
