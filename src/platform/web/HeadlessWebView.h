#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/WebView.h"

namespace hl {

namespace net {
struct HttpResponse;
}

// A web view without a screen, for tests and headless runs: it fetches each page with the
// engine's HTTP client (GET, the client's time limit), follows redirects itself and reports every
// address it passes as a page start; the last one also finishes with its HTTP status, whatever
// it is. A transfer failure (no connection, time limit, certificate, too many redirects) is a
// loading error. Pages are not rendered and scripts do not run; Body and Links let a caller
// "click" through a page by loading one of its links.
class HeadlessWebView : public WebView {
  public:
    HeadlessWebView();
    ~HeadlessWebView() override;

    void Load(const std::string& url) override;
    const std::string& Url() const override { return url_; }

    bool IsLoading() const { return requestId_ != 0 || startPending_; }
    // HTTP status and body of the last finished page (0 and empty before one).
    int Status() const { return status_; }
    const std::string& Body() const { return body_; }
    // The targets of the page's links ("href" attributes) as absolute addresses, in page order.
    std::vector<std::string> Links() const;

    static constexpr int kMaxRedirects = 20;

  private:
    void Fetch(uint64_t load);
    void OnAnswer(uint64_t load, const net::HttpResponse& response);
    // Reports the current address as started, once per address; false when the view is gone.
    bool ReportStarted();
    void StopLoading() override;

    std::string url_;
    std::string body_;
    int status_ = 0;
    uint64_t load_ = 0;       // the load under way; answers of older loads are ignored
    uint64_t requestId_ = 0;  // its HTTP request, 0 when none is in flight
    bool startPending_ = false;
    bool startedReported_ = false;
    int hops_ = 0;
};

}  // namespace hl
