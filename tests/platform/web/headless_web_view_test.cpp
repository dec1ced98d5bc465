/*
 * Runs a HeadlessWebView against a local HTTP server and checks which events it reports, in what
 * order, for redirects, errors, slow pages and closing. The fixture turns each callback into one
 * line of text in events_, so a whole page load can be compared with a list of strings. Load only
 * begins the work: events arrive while the engine runs frames, so each test pumps the engine until
 * the view is idle or the expected events are in. Tests that need a handler to act replace one
 * callback and go on logging in it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/web/HeadlessWebView.h"
#include "support/LocalHttpServer.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using namespace std::chrono_literals;

class HeadlessWebViewTest : public ::testing::Test {
  protected:
    // The routes are set up while the server is being built, and the view is created afterwards in
    // the body, once there is a server to load from.
    HeadlessWebViewTest()
        : server_([this](httplib::Server& s) {
              // First of two hops to the success page. This one uses the library's default
              // redirect status and the next a 303, so both kinds have to be followed.
              s.Get("/pay", [](const httplib::Request&, httplib::Response& res) {
                  res.set_redirect("/pay/step");
              });
              s.Get("/pay/step", [](const httplib::Request&, httplib::Response& res) {
                  res.set_redirect("/paypal/success?order=7", 303);
              });
              s.Get("/paypal/success", [](const httplib::Request&, httplib::Response& res) {
                  // Covers the awkward cases of link reading: an escaped ampersand, upper-case
                  // tags with single quotes, a relative address, and a data-href that must not be
                  // taken for a link.
                  res.set_content(
                      "<html><a href=\"/paypal/cancel?a=1&amp;b=2\">Cancel</a>"
                      "<A HREF='done'>Done</A><link rel=x data-href=\"/no\"></html>",
                      "text/html");
              });
              s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
                  res.status = 404;
                  res.set_content("not here", "text/html");
              });
              s.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
                  res.set_redirect("/loop");
              });
              s.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
                  // Holds the answer for up to 5 s, far beyond the 0.3 s timeout set in the
                  // failure test, so the page stays unanswered while the view is being watched.
                  server_.Hold(5000ms);
                  res.set_content("late", "text/html");
              });
          }) {
        view_ = std::make_unique<HeadlessWebView>();
        Record(*view_);
    }
    // Undoes the timeout one test sets; settings are global and would otherwise carry over into
    // the tests after it.
    ~HeadlessWebViewTest() override { Settings::Reset(); }

    // Installs handlers that only log. It must be called again for every new view, because the
    // callbacks belong to the view and not to the fixture.
    void Record(WebView& view) {
        view.onPageStarted = [this](WebView&, const std::string& url) {
            events_.push_back("start " + Path(url));
        };
        view.onPageFinished = [this](WebView&, int status, const std::string& url) {
            events_.push_back("finish " + std::to_string(status) + " " + Path(url));
        };
        view.onLoadingError = [this](WebView&, int code, const std::string& message,
                                     const std::string& url) {
            EXPECT_FALSE(message.empty());
            events_.push_back("error " + std::to_string(code) + " " + Path(url));
        };
    }
    // Cuts the server's base address off, so expected events can be written as bare paths. An
    // address that does not start with it, such as a mailto: one, is kept whole.
    std::string Path(const std::string& url) const {
        const std::string prefix = server_.Url("");
        return url.rfind(prefix, 0) == 0 ? url.substr(prefix.size()) : url;
    }
    // Expects an empty events_ on entry, as it checks that Load itself reports nothing; a test
    // that loads more than once has to clear the log first.
    bool LoadUntilIdle(const std::string& url) {
        view_->Load(url);
        EXPECT_TRUE(events_.empty()) << "an event inside Load";
        return test::RunFramesUntil(engine_, [&] { return !view_->IsLoading(); });
    }

    // Members are destroyed in reverse order, so the view goes before the server it loads from and
    // the engine that runs it.
    Engine engine_;
    test::LocalHttpServer server_;
    std::unique_ptr<HeadlessWebView> view_;
    std::vector<std::string> events_;
};

TEST_F(HeadlessWebViewTest, FollowsRedirectsReportingEveryAddressThenFinishes) {
    ASSERT_TRUE(LoadUntilIdle(server_.Url("/pay")));
    EXPECT_EQ(events_, (std::vector<std::string>{"start /pay", "start /pay/step",
                                                 "start /paypal/success?order=7",
                                                 "finish 200 /paypal/success?order=7"}));
    // The view's address is that of the last hop, not the one passed to Load.
    EXPECT_EQ(view_->Url(), server_.Url("/paypal/success?order=7"));
    EXPECT_EQ(view_->Status(), 200);
    // The relative "done" is resolved against the final page, /paypal/success, and so becomes
    // /paypal/done; resolved against /pay it would be /done.
    EXPECT_EQ(view_->Links(), (std::vector<std::string>{server_.Url("/paypal/cancel?a=1&b=2"),
                                                        server_.Url("/paypal/done")}));
}

// A 404 still delivers a page, so it counts as finished with that status. Errors are for loads
// that bring no page: no connection, no answer in time, too many hops or an unusable address.
TEST_F(HeadlessWebViewTest, ErrorStatusesFinishAndTransferFailuresAreLoadingErrors) {
    struct Case {
        const char* name;
        std::string url;
        std::vector<std::string> events;
    };
    const std::string down = test::LocalHttpServer::DownUrl("/pay");
    // Set before any load, so that the page that never answers fails within a fraction of a
    // second.
    Settings::Set("network.timeout_seconds", "0.3");
    const Case cases[] = {
        {"error status", server_.Url("/missing"), {"start /missing", "finish 404 /missing"}},
        {"server down",
         down,
         {"start " + down, "error " + std::to_string(web_error::kCannotConnect) + " " + down}},
        {"never finishes",
         server_.Url("/hang"),
         {"start /hang", "error " + std::to_string(web_error::kTimedOut) + " /hang"}},
        {"endless redirects", server_.Url("/loop"), {}},
        {"bad address",
         "mailto:x@y.example",
         {"start mailto:x@y.example",
          "error " + std::to_string(web_error::kBadAddress) + " mailto:x@y.example"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        ASSERT_TRUE(LoadUntilIdle(c.url));
        if (c.events.empty()) {  // the loop: one start per hop, then the error
            // The first address, one more start for each redirect followed, and the closing error:
            // a limit of 3 would give 4 starts and 1 error, 5 events in all. The size is asserted
            // first, so back() is not called on an empty list.
            ASSERT_EQ(events_.size(), HeadlessWebView::kMaxRedirects + 2u);
            EXPECT_EQ(events_.back(),
                      "error " + std::to_string(web_error::kTooManyRedirects) + " /loop");
        } else {
            EXPECT_EQ(events_, c.events);
        }
    }
}

TEST_F(HeadlessWebViewTest, TheStartIsReportedBeforeASlowPageAnswers) {
    view_->Load(server_.Url("/hang"));
    // A few frames are enough for the start to be reported, while the answer is still being held
    // back.
    engine_.RunFrames(3);
    EXPECT_EQ(events_, std::vector<std::string>{"start /hang"});
    EXPECT_TRUE(view_->IsLoading());
}

TEST_F(HeadlessWebViewTest, AHandlerMayDestroyTheViewOrLoadAnotherPage) {
    view_->onPageStarted = [this](WebView&, const std::string& url) {
        events_.push_back("start " + Path(url));
        // Destroys the view from inside its own callback, in the middle of a redirect chain. The
        // handler uses none of its arguments after the reset.
        if (Path(url) == "/pay/step") view_.reset();
    };
    view_->Load(server_.Url("/pay"));
    ASSERT_TRUE(test::RunFramesUntil(engine_, [&] { return !view_; }));
    // Further frames would bring out a late event from the destroyed view; the log must still end
    // at the second start.
    engine_.RunFrames(5);
    EXPECT_EQ(events_, (std::vector<std::string>{"start /pay", "start /pay/step"}));

    view_ = std::make_unique<HeadlessWebView>();
    Record(*view_);
    events_.clear();
    view_->onPageFinished = [this](WebView& view, int status, const std::string& url) {
        events_.push_back("finish " + std::to_string(status) + " " + Path(url));
        // Loads again only after the 404. The second page finishes with 200, so the chain ends
        // there instead of starting over.
        if (status == 404) view.Load(server_.Url("/paypal/success"));
    };
    view_->Load(server_.Url("/missing"));
    // Waits for the fourth event and not for an idle view, since the first finish already begins
    // the next load.
    ASSERT_TRUE(test::RunFramesUntil(engine_, [&] { return events_.size() == 4; }));
    EXPECT_EQ(events_,
              (std::vector<std::string>{"start /missing", "finish 404 /missing",
                                        "start /paypal/success", "finish 200 /paypal/success"}));
}

TEST_F(HeadlessWebViewTest, TheCloseRequestAsksFirstAndAClosedViewStopsLoading) {
    bool allow = false;
    int asked = 0;
    // The answer comes from a variable, so the same view can first refuse and later accept; the
    // counter shows that each request asks exactly once.
    view_->onShouldClose = [&](WebView&) {
        ++asked;
        return allow;
    };
    view_->Show(false, WebViewEdge::None, 0.4f);
    view_->Load(server_.Url("/hang"));
    engine_.RunFrames(2);
    // A refused request changes nothing: the view stays on screen and its load goes on.
    EXPECT_FALSE(view_->RequestClose());
    EXPECT_TRUE(view_->IsShown());
    EXPECT_TRUE(view_->IsLoading());

    allow = true;
    EXPECT_TRUE(view_->RequestClose());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(view_->IsShown());
    EXPECT_FALSE(view_->IsLoading());
    // Gives a load that had not really been stopped time to report something; the log must still
    // hold just the start.
    engine_.RunSeconds(0.5);
    EXPECT_EQ(events_, std::vector<std::string>{"start /hang"});
}

TEST(WebViewFactory, MakesHeadlessViewsUnlessThePlatformInstallsItsOwn) {
    EXPECT_NE(dynamic_cast<HeadlessWebView*>(WebView::Create().get()), nullptr);
    // Adds nothing but a distinct type, so the cast can tell whether the installed factory or the
    // default one made the view.
    struct Marked : HeadlessWebView {};
    WebView::SetFactory([] { return std::make_unique<Marked>(); });
    EXPECT_NE(dynamic_cast<Marked*>(WebView::Create().get()), nullptr);
    // A null factory brings back the default, which also keeps this one from outliving the test.
    WebView::SetFactory(nullptr);
    EXPECT_EQ(dynamic_cast<Marked*>(WebView::Create().get()), nullptr);
}

}  // namespace
}  // namespace hl
