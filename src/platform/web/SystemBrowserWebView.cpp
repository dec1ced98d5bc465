/*
 * Hands a web address to the player's browser and turns the outcome into the view's events. Load
 * schedules Open for a later frame; Open checks the address, starts the launch and reports a page
 * start or an error; Watch looks again at a launch still running. load_ and alive_ guard each of
 * these delayed calls. On Linux a detached thread fills in the BrowserLaunch, and the main loop
 * learns of it through the atomic state.
 */
#include "platform/web/SystemBrowserWebView.h"

#include <SDL.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "platform/scene/Engine.h"

#if defined(__linux__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace hl {

namespace {

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

void Later(double delay, std::function<void()> fn) {
    Engine::Get().scheduler().Add(nullptr, Scheduler::Kind::Unhosted, TimeMode::Real, delay,
                                  std::move(fn));
}

}  // namespace

std::shared_ptr<BrowserLaunch> BrowserLaunch::Done(bool started, std::string error) {
    auto launch = std::make_shared<BrowserLaunch>();
    launch->error = std::move(error);
    launch->state = started ? kStarted : kFailed;
    return launch;
}

SystemBrowserWebView::SystemBrowserWebView() : SystemBrowserWebView(&OpenInBrowser) {}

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

std::shared_ptr<BrowserLaunch> SystemBrowserWebView::OpenInBrowser(const std::string& url) {
#if defined(__linux__)
    std::string command = "xdg-open", arg = url;
    char* argv[] = {command.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (const int rc = posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv, environ))
        return BrowserLaunch::Done(false,
                                   "xdg-open is not available: " + std::string(std::strerror(rc)));
    // The thread shares this record and never touches the view, which may be gone before xdg-open
    // exits.
    auto launch = std::make_shared<BrowserLaunch>();
    // xdg-open may run as long as the browser it started, so it is waited for off the main loop.
    std::thread([pid, launch] {
        int status = 0;
        const bool waited = waitpid(pid, &status, 0) == pid;
        // A wait that failed says nothing about the launch, so it is taken as started. A launcher
        // killed by a signal is a failure, shown as exit -1.
        if (!waited || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            launch->state = BrowserLaunch::kStarted;
            return;
        }
        // Written before state: a reader that sees kFailed can then read the text without a lock.
        launch->error = "xdg-open found no browser to start (exit " +
                        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        launch->state = BrowserLaunch::kFailed;
    }).detach();
    return launch;
#else
    if (SDL_OpenURL(url.c_str()) == 0) return BrowserLaunch::Done(true);
    return BrowserLaunch::Done(false, SDL_GetError());
#endif
}

void SystemBrowserWebView::Load(const std::string& url) {
    // Two calls in one frame get, say, 1 and 2. When the first callback runs, load_ is 2, so it is
    // dropped and only the second address opens.
    const uint64_t load = ++load_;
    url_ = url;
    // The browser opens, and the events come, on a later frame: never inside Load.
    std::weak_ptr<bool> alive = alive_;
    Later(0, [this, alive, load] {
        if (!alive.expired() && load == load_) Open();
    });
}

void SystemBrowserWebView::ReportError(int code, const std::string& message) {
    // The address and the handler are copied because the handler may destroy the view or call Load
    // while it runs.
    const std::string url = url_;
    if (const LoadingError handler = onLoadingError) handler(*this, code, message, url);
}

void SystemBrowserWebView::Open() {
    const std::string url = url_;
    if (!IsWebAddress(url)) {
        ReportError(web_error::kBadAddress, "only http and https addresses are opened");
        return;
    }
    std::shared_ptr<BrowserLaunch> launch = opener_ ? opener_(url) : nullptr;
    if (!launch || launch->state == BrowserLaunch::kFailed) {
        ReportError(web_error::kBrowserUnavailable,
                    launch && !launch->error.empty() ? launch->error : "no browser");
        return;
    }
    const uint64_t load = load_;
    std::weak_ptr<bool> alive = alive_;
    if (const PageStarted handler = onPageStarted) handler(*this, url);
    // alive is tested first, since load_ must not be read once the handler has destroyed the view.
    if (alive.expired() || load != load_) return;
    if (launch->state == BrowserLaunch::kRunning) Watch(load, std::move(launch));
}

void SystemBrowserWebView::Watch(uint64_t load, std::shared_ptr<BrowserLaunch> launch) {
    std::weak_ptr<bool> alive = alive_;
    Later(kWatchSeconds, [this, alive, load, launch] {
        if (alive.expired() || load != load_) return;
        // Read once, so both tests see one value even if the thread writes meanwhile. A launch
        // that fails after 0.6 s is reported at the third look, about 0.75 s in; kStarted ends the
        // looking without an event.
        const int state = launch->state;
        if (state == BrowserLaunch::kRunning)
            Watch(load, launch);
        else if (state == BrowserLaunch::kFailed)
            ReportError(web_error::kBrowserUnavailable,
                        launch->error.empty() ? "no browser" : launch->error);
    });
}

}  // namespace hl
