/*
 * Drives a SystemBrowserWebView with a fake launcher and checks which addresses reach it and which
 * events come back. Load only queues the address; the launcher call and the first event come with
 * the next engine tick. The fixture's callbacks append to two shared lists, so whole sequences can
 * be compared. A launch that is still pending is settled by hand to test a failure reported after
 * the start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/web/SystemBrowserWebView.h"

namespace hl {
namespace {

// The browser is a fake that records what it was asked to open and answers as told.
class SystemBrowserWebViewTest : public ::testing::Test {
  protected:
    SystemBrowserWebViewTest() {
        view_ = std::make_unique<SystemBrowserWebView>([this](const std::string& url) {
            opened_.push_back(url);
            // With launch_ unset, the answer is already settled when the launcher returns, so a
            // refusal shows up in the same frame as the load.
            return launch_ ? launch_ : BrowserLaunch::Done(browserStarts_, "no browser here");
        });
        view_->onPageStarted = [this](WebView&, const std::string& url) {
            events_.push_back("start " + url);
        };
        // No test expects a "finish" entry, so a page reported as finished would break the exact
        // list comparisons.
        view_->onPageFinished = [this](WebView&, int, const std::string& url) {
            events_.push_back("finish " + url);
        };
        // The message text is only checked for presence; the recorded entry holds the code and the
        // address, so the wording may change freely.
        view_->onLoadingError = [this](WebView&, int code, const std::string& message,
                                       const std::string& url) {
            EXPECT_FALSE(message.empty());
            events_.push_back("error " + std::to_string(code) + " " + url);
        };
    }
    // Both lists must be empty on entry, or the checks before the tick fail on leftovers; a test
    // that loads repeatedly clears them first.
    void Load(const std::string& url) {
        view_->Load(url);
        EXPECT_TRUE(events_.empty()) << "an event inside Load";
        EXPECT_TRUE(opened_.empty()) << "the browser opened inside Load";
        engine_.Tick(1.0 / 60.0);
    }

    // Declared before view_, so it is destroyed after it.
    Engine engine_;
    std::unique_ptr<SystemBrowserWebView> view_;
    bool browserStarts_ = true;
    std::shared_ptr<BrowserLaunch> launch_;  // a launch whose end comes later, when set
    std::vector<std::string> opened_;
    std::vector<std::string> events_;
};

TEST_F(SystemBrowserWebViewTest, OpensWebAddressesInTheBrowserAndRefusesAnyOther) {
    const std::string bad = std::to_string(web_error::kBadAddress);
    struct Case {
        std::string url;
        bool opened;
    };
    // The scheme matches in any letter case and the address is passed on unchanged; a missing
    // host, a space or a line break refuses even an http address.
    for (const Case& c : std::vector<Case>{
             {"http://127.0.0.1:8089/pay/42", true},
             {"https://pay.example.com/checkout?token=a&b=c", true},
             {"HTTPS://pay.example.com/", true},
             {"file:///etc/passwd", false},
             {"javascript:alert(1)", false},
             {"mailto:help@example.com", false},
             {"ftp://example.com/x", false},
             {"--new-window http://example.com", false},
             {"http://", false},
             {"http:///path", false},
             {"http://example.com/a b", false},
             {"http://example.com/\n--flag", false},
             {"", false},
         }) {
        SCOPED_TRACE(c.url);
        opened_.clear();
        events_.clear();
        Load(c.url);
        if (c.opened) {
            EXPECT_EQ(opened_, std::vector<std::string>{c.url});
            EXPECT_EQ(events_, std::vector<std::string>{"start " + c.url});
        } else {
            EXPECT_TRUE(opened_.empty());
            EXPECT_EQ(events_, std::vector<std::string>{"error " + bad + " " + c.url});
        }
        // Holds for refused addresses too: the view keeps the address it was last given.
        EXPECT_EQ(view_->Url(), c.url);
    }
    EXPECT_FALSE(view_->ShowsInWindow());
}

TEST_F(SystemBrowserWebViewTest, ABrowserThatCannotStartIsALoadingError) {
    browserStarts_ = false;
    Load("http://127.0.0.1:8089/pay/7");
    // The launcher was asked once, but its immediate failure yields the error alone, with no
    // "start" before it.
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(events_,
              std::vector<std::string>{"error " + std::to_string(web_error::kBrowserUnavailable) +
                                       " http://127.0.0.1:8089/pay/7"});
}

TEST_F(SystemBrowserWebViewTest, ALauncherThatFailsLaterIsALoadingErrorAfterTheStart) {
    const std::string url = "http://127.0.0.1:8089/pay/9";
    const std::string error = "error " + std::to_string(web_error::kBrowserUnavailable) + " " + url;
    struct Case {
        int end;
        bool closeFirst;
        std::vector<std::string> events;
    };
    // A late failure adds one error after the start, a late success adds nothing, and a failure
    // after the close stays silent.
    for (const Case& c : std::vector<Case>{
             {BrowserLaunch::kFailed, false, {"start " + url, error}},
             {BrowserLaunch::kStarted, false, {"start " + url}},
             {BrowserLaunch::kFailed, true, {"start " + url}},
         }) {
        SCOPED_TRACE(std::to_string(c.end) + (c.closeFirst ? " closed first" : ""));
        events_.clear();
        opened_.clear();
        launch_ = std::make_shared<BrowserLaunch>();
        Load(url);
        EXPECT_EQ(events_, std::vector<std::string>{"start " + url});
        // Ticks while the launch is still undecided; an event here would show up as an extra entry
        // in the final comparison.
        for (int i = 0; i < 8; ++i) engine_.Tick(SystemBrowserWebView::kWatchSeconds);
        if (c.closeFirst) view_->RequestClose();
        // Set for the successful end as well, so the error must follow from the state and not from
        // the text being present.
        launch_->error = "xdg-open found no browser";
        launch_->state = c.end;
        for (int i = 0; i < 8; ++i) engine_.Tick(SystemBrowserWebView::kWatchSeconds);
        EXPECT_EQ(events_, c.events);
    }
}

TEST_F(SystemBrowserWebViewTest, OnlyTheLastLoadOpensAndACloseBeforeTheFrameOpensNothing) {
    // Calls the view directly because two loads must precede one tick, which the fixture's Load
    // cannot do.
    view_->Load("http://127.0.0.1/pay/1");
    view_->Load("http://127.0.0.1/pay/2");
    engine_.Tick(1.0 / 60.0);
    EXPECT_EQ(opened_, std::vector<std::string>{"http://127.0.0.1/pay/2"});

    int asked = 0;
    bool allow = false;
    view_->onShouldClose = [&](WebView&) {
        ++asked;
        return allow;
    };
    view_->Show(false, WebViewEdge::None, 0);
    view_->Load("http://127.0.0.1/pay/3");
    EXPECT_FALSE(view_->RequestClose());  // refused: the page stays and still opens
    EXPECT_TRUE(view_->IsShown());
    engine_.Tick(1.0 / 60.0);
    EXPECT_EQ(opened_.size(), 2u);
    allow = true;
    view_->Load("http://127.0.0.1/pay/4");
    EXPECT_TRUE(view_->RequestClose());
    EXPECT_FALSE(view_->IsShown());
    engine_.Tick(1.0 / 60.0);
    EXPECT_EQ(asked, 2);
    // Still the openings of pay/2 and pay/3: the accepted close dropped pay/4 before its frame.
    EXPECT_EQ(opened_.size(), 2u) << "a closed page still opened: " << opened_.back();
}

}  // namespace
}  // namespace hl
