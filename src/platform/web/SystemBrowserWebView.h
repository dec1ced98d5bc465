#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/web/WebView.h"

namespace hl {

// A browser being started for an address. A launcher may know at once whether the browser
// started, or only later: then `state` stays kRunning until some thread sets it (and, for a
// failure, `error` before it).
struct BrowserLaunch {
    enum State : int { kRunning, kStarted, kFailed };
    std::atomic<int> state{kRunning};
    std::string error;

    static std::shared_ptr<BrowserLaunch> Done(bool started, std::string error = {});
};

// A web view for a desktop window that cannot embed a browser: Load hands the address to the
// player's own browser and reports it as the page start; nothing after that is seen (no finish,
// no later addresses), so ShowsInWindow is false. Only http and https addresses are opened; any
// other is a loading error kBadAddress. A browser that cannot be started is a loading error
// kBrowserUnavailable, after the page start when the launcher fails only later. Show and Hide
// only track state.
class SystemBrowserWebView : public WebView {
  public:
    using Opener = std::function<std::shared_ptr<BrowserLaunch>(const std::string& url)>;

    // With the system's launcher (OpenInBrowser).
    SystemBrowserWebView();
    explicit SystemBrowserWebView(Opener opener);
    ~SystemBrowserWebView() override;

    void Load(const std::string& url) override;
    const std::string& Url() const override { return url_; }
    bool ShowsInWindow() const override { return false; }

    // An absolute http or https address with a host, free of spaces and control characters.
    static bool IsWebAddress(const std::string& url);
    // The address goes to the system's launcher as one argument, never through a shell. On Linux
    // that is xdg-open, watched until it exits: SDL_OpenURL forgets it once forked, so a browser
    // that fails to start would go unnoticed. Elsewhere SDL_OpenURL.
    static std::shared_ptr<BrowserLaunch> OpenInBrowser(const std::string& url);

    // How often a launch still running is looked at.
    static constexpr double kWatchSeconds = 0.25;

  private:
    // An opening or a watch not yet done is dropped.
    void StopLoading() override { ++load_; }
    void Open();
    void Watch(uint64_t load, std::shared_ptr<BrowserLaunch> launch);
    void ReportError(int code, const std::string& message);

    Opener opener_;
    std::string url_;
    uint64_t load_ = 0;  // a pending opening or watch of an older load is dropped
};

}  // namespace hl
