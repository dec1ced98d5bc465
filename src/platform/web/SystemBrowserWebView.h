#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/web/WebView.h"

namespace hl {

// A web view for a desktop window that cannot embed a browser: Load hands the address to the
// player's own browser and reports it as the page start; nothing after that is seen (no finish,
// no later addresses), so ShowsInWindow is false. Only http and https addresses are opened; any
// other is a loading error kBadAddress, and a browser that cannot be started is a loading error
// kBrowserUnavailable. Show and Hide only track state.
class SystemBrowserWebView : public WebView {
  public:
    // Opens an address in the browser; false (with a reason) when it could not be started.
    using Opener = std::function<bool(const std::string& url, std::string& error)>;

    // The default opener is SDL_OpenURL: no shell, the address goes over as one argument.
    SystemBrowserWebView();
    explicit SystemBrowserWebView(Opener opener);
    ~SystemBrowserWebView() override;

    void Load(const std::string& url) override;
    void Show(bool fade, WebViewEdge edge, float duration) override { shown_ = true; }
    void Hide(bool fade, WebViewEdge edge, float duration) override { shown_ = false; }
    bool IsShown() const override { return shown_; }
    const std::string& Url() const override { return url_; }
    bool RequestClose() override;
    bool ShowsInWindow() const override { return false; }

    // An absolute http or https address with a host, free of spaces and control characters.
    static bool IsWebAddress(const std::string& url);
    static bool OpenWithSdl(const std::string& url, std::string& error);

  private:
    void Open();

    Opener opener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string url_;
    bool shown_ = false;
    uint64_t load_ = 0;  // a pending opening of an older load is dropped
};

}  // namespace hl
