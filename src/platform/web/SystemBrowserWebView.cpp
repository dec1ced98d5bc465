#include "platform/web/SystemBrowserWebView.h"

#include <SDL.h>

#include <cctype>

#include "platform/scene/Engine.h"

namespace hl {

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

}  // namespace

SystemBrowserWebView::SystemBrowserWebView() : SystemBrowserWebView(&OpenWithSdl) {}

SystemBrowserWebView::SystemBrowserWebView(Opener opener) : opener_(std::move(opener)) {}

SystemBrowserWebView::~SystemBrowserWebView() = default;

bool SystemBrowserWebView::IsWebAddress(const std::string& url) {
    size_t hostAt = 0;
    if (StartsWithNoCase(url, "https://"))
        hostAt = 8;
    else if (StartsWithNoCase(url, "http://"))
        hostAt = 7;
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return hostAt < url.size() && url[hostAt] != '/' && url[hostAt] != '?' && url[hostAt] != '#';
}

bool SystemBrowserWebView::OpenWithSdl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    if (error.empty()) error = "the browser could not be started";
    return false;
}

void SystemBrowserWebView::Load(const std::string& url) {
    const uint64_t load = ++load_;
    url_ = url;
    // The browser opens, and the events come, on a later frame: never inside Load.
    std::weak_ptr<bool> alive = alive_;
    Engine::Get().scheduler().Add(nullptr, Scheduler::Kind::Unhosted, TimeMode::Real, 0,
                                  [this, alive, load] {
                                      if (!alive.expired() && load == load_) Open();
                                  });
}

void SystemBrowserWebView::Open() {
    const std::string url = url_;
    if (!IsWebAddress(url)) {
        if (const LoadingError handler = onLoadingError)
            handler(*this, web_error::kBadAddress, "only http and https addresses are opened", url);
        return;
    }
    std::string error;
    if (!opener_ || !opener_(url, error)) {
        if (!opener_) error = "no browser";
        if (const LoadingError handler = onLoadingError)
            handler(*this, web_error::kBrowserUnavailable, error, url);
        return;
    }
    if (const PageStarted handler = onPageStarted) handler(*this, url);
}

bool SystemBrowserWebView::RequestClose() {
    bool allow = true;
    if (const ShouldClose handler = onShouldClose) {
        std::weak_ptr<bool> alive = alive_;
        allow = handler(*this);
        if (alive.expired()) return allow;
    }
    if (allow) {
        ++load_;  // an opening not yet done is dropped
        shown_ = false;
    }
    return allow;
}

}  // namespace hl
