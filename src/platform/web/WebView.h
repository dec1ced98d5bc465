#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Math.h"

namespace hl {

// Side a web view slides in from or out to when shown or hidden with an edge animation.
enum class WebViewEdge { None, Top, Left, Bottom, Right };

// Error codes a web view reports with a loading error.
namespace web_error {
constexpr int kUnknown = -1;
constexpr int kBadAddress = -1000;
constexpr int kTimedOut = -1001;
constexpr int kCannotConnect = -1004;
constexpr int kTooManyRedirects = -1007;
constexpr int kSecureConnectionFailed = -1202;
// The page was to open outside the game and no browser could be started for it.
constexpr int kBrowserUnavailable = -2000;
}  // namespace web_error

// An in-app browser view over the game: a frame in screen pixels, one page at a time, and four
// events. Events are delivered on the main loop, never inside the call that caused them, and an
// event handler may destroy the view (nothing touches it after a handler returns). Clearing a
// handler unsubscribes it.
class WebView {
  public:
    using PageStarted = std::function<void(WebView&, const std::string& url)>;
    using PageFinished = std::function<void(WebView&, int statusCode, const std::string& url)>;
    // Answers whether the view may close.
    using ShouldClose = std::function<bool(WebView&)>;
    using LoadingError = std::function<void(WebView&, int errorCode, const std::string& message,
                                            const std::string& failingUrl)>;

    virtual ~WebView() = default;

    virtual void SetFrame(float x, float y, float width, float height) {
        frame_ = {x, y, width, height};
    }
    virtual void SetBackgroundColor(Color color) { background_ = color; }
    // Starts loading an address; a load still under way is abandoned without events.
    virtual void Load(const std::string& url) = 0;
    // A view without a screen of its own only keeps the state; fade, edge and duration are for
    // one that draws.
    virtual void Show(bool fade, WebViewEdge edge, float duration) { shown_ = true; }
    virtual void Hide(bool fade, WebViewEdge edge, float duration) { shown_ = false; }
    virtual bool IsShown() const { return shown_; }
    // The address of the page shown or being loaded.
    virtual const std::string& Url() const = 0;
    // The player's close action (the device's back action, the window's close control): asks
    // onShouldClose, then stops the view's loading and hides it when the answer is yes (or no one
    // is asked). Returns the answer.
    bool RequestClose();
    // False when the page is shown outside the game's window (the player's browser): its later
    // addresses are never reported, so how it ended must be learnt some other way.
    virtual bool ShowsInWindow() const { return true; }

    PageStarted onPageStarted;
    PageFinished onPageFinished;
    ShouldClose onShouldClose;
    LoadingError onLoadingError;

    struct Frame {
        float x = 0, y = 0, width = 0, height = 0;
    };
    const Frame& frame() const { return frame_; }
    Color backgroundColor() const { return background_; }

    using Factory = std::function<std::unique_ptr<WebView>()>;
    // A new view of the platform's kind: the headless one unless a platform installed its own.
    static std::unique_ptr<WebView> Create();
    // Installs the platform's kind of view; an empty factory puts the headless one back.
    static void SetFactory(Factory factory);

  protected:
    // Stops whatever the view is loading or watching, on a close the player asked for.
    virtual void StopLoading() = 0;

    // Expires with the view: a handler may destroy it, so callers check before going on.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool shown_ = false;

  private:
    Frame frame_;
    Color background_ = Color::White();
};

}  // namespace hl
