/*
 * Loads a page over HTTP one address at a time and reports its progress through the view's
 * callbacks. Load cancels the previous load, schedules the start report and calls Fetch; the
 * answer comes back to OnAnswer, which ends in an error, a finished page or another Fetch for a
 * redirect. Deferred callbacks check alive_ to learn whether the view still exists, and then
 * compare their load number with load_ to learn whether they are out of date. Handlers may start a
 * new load or destroy the view, so both checks are repeated after a start report. Links works on
 * the stored body alone.
 */
#include "platform/web/HeadlessWebView.h"

#include <cctype>

#include "platform/net/HttpSystem.h"
#include "platform/net/Uri.h"

namespace hl {

namespace {

// HttpFailure::Status does not get here, because OnAnswer treats it as an answer; failures without
// a case of their own become kUnknown.
int ErrorCode(net::HttpFailure failure) {
    switch (failure) {
        case net::HttpFailure::Timeout:
            return web_error::kTimedOut;
        case net::HttpFailure::CannotConnect:
            return web_error::kCannotConnect;
        case net::HttpFailure::Tls:
            return web_error::kSecureConnectionFailed;
        case net::HttpFailure::BadAddress:
            return web_error::kBadAddress;
        default:
            return web_error::kUnknown;
    }
}

// Decodes in a single pass and does not rescan its output: "a&amp;b" becomes "a&b", and
// "&amp;amp;" becomes "&amp;". Other entities are copied unchanged.
std::string DecodeAmpersands(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text.compare(i, 5, "&amp;") == 0) i += 4;
    }
    return out;
}

}  // namespace

HeadlessWebView::HeadlessWebView() = default;

HeadlessWebView::~HeadlessWebView() { StopLoading(); }

void HeadlessWebView::StopLoading() {
    ++load_;  // late answers and a pending start of the old load are ignored
    // The engine and its HTTP system may both be absent, for instance when a view is destroyed
    // late; the id is cleared either way.
    if (requestId_ != 0) {
        if (Engine* engine = Engine::Current()) {
            if (auto* http = engine->GetSystem<net::HttpSystem>()) http->client.Cancel(requestId_);
        }
        requestId_ = 0;
    }
    startPending_ = false;
}

void HeadlessWebView::Load(const std::string& url) {
    StopLoading();
    // Taken after StopLoading has raised load_, so the callbacks below carry the new number.
    const uint64_t load = load_;
    url_ = url;
    body_.clear();
    status_ = 0;
    hops_ = 0;
    startedReported_ = false;
    startPending_ = true;
    // The start is reported on a later frame, or with the answer if that comes first.
    std::weak_ptr<bool> alive = alive_;
    Engine::Get().scheduler().Add(nullptr, Scheduler::Kind::Unhosted, TimeMode::Real, 0,
                                  [this, alive, load] {
                                      // expired() has to be tested first, since the other two
                                      // conditions read members of the view.
                                      if (alive.expired() || load != load_ || !startPending_) {
                                          return;
                                      }
                                      startPending_ = false;
                                      if (!startedReported_) ReportStarted();
                                  });
    Fetch(load);
}

void HeadlessWebView::Fetch(uint64_t load) {
    net::HttpRequest request;
    request.url = url_;
    request.headers = {{"Accept", "text/html,application/xhtml+xml,*/*;q=0.8"}};
    // Redirects must come back as answers so that OnAnswer can report each address and count the
    // hops.
    request.followRedirects = false;
    std::weak_ptr<bool> alive = alive_;
    requestId_ = net::HttpSystem::Client()
                     .Send(std::move(request),
                           [this, alive, load](const net::HttpResponse& response) {
                               if (!alive.expired()) OnAnswer(load, response);
                           })
                     .id;
}

bool HeadlessWebView::ReportStarted() {
    // Set before the handler runs: if the handler calls Load, that resets the flag for the new
    // load, and setting it afterwards would suppress the new load's own start report.
    startedReported_ = true;
    if (!onPageStarted) return true;
    std::weak_ptr<bool> alive = alive_;
    const PageStarted handler = onPageStarted;  // the handler may unsubscribe itself
    const std::string url = url_;
    handler(*this, url);
    // Reads only the local weak pointer, which stays valid even if the handler destroyed the view.
    return !alive.expired();
}

void HeadlessWebView::OnAnswer(uint64_t load, const net::HttpResponse& response) {
    if (load != load_) return;
    requestId_ = 0;
    if (!startedReported_) {
        startPending_ = false;
        // ReportStarted comes first because load_ may be read only if the view survived; a changed
        // load_ means the handler replaced or stopped this load.
        if (!ReportStarted() || load != load_) return;
    }
    // An HTTP error status still counts as an answer, so a 404 goes on to onPageFinished with
    // status 404.
    const bool answered = response.Succeeded() || response.failure == net::HttpFailure::Status;
    if (!answered) {
        startPending_ = false;
        if (const LoadingError handler = onLoadingError) {
            handler(*this, ErrorCode(response.failure), response.error, url_);
        }
        return;
    }
    // A 3xx answer without a target address falls through and finishes as an ordinary page.
    if (response.status >= 300 && response.status < 400 && !response.redirectUrl.empty()) {
        // With kMaxRedirects at 20, the 20th redirect is still followed and the 21st raises the
        // error.
        if (++hops_ > kMaxRedirects) {
            if (const LoadingError handler = onLoadingError) {
                handler(*this, web_error::kTooManyRedirects, "too many redirects", url_);
            }
            return;
        }
        url_ = response.redirectUrl;
        startedReported_ = false;
        if (!ReportStarted() || load != load_) return;
        // The load number stays the same across hops, so a later Load or StopLoading also
        // invalidates this request.
        Fetch(load);
        return;
    }
    // Stored before the handler runs, so that it can already use Status, Body and Links.
    status_ = response.status;
    body_ = response.body;
    if (const PageFinished handler = onPageFinished) {
        const std::string url = url_;
        handler(*this, status_, url);
    }
}

// Scans the text for href attributes without parsing tags, so an href on any element counts.
// Duplicates are kept, and addresses that do not resolve are left out.
std::vector<std::string> HeadlessWebView::Links() const {
    std::vector<std::string> links;
    const std::string& page = body_;
    auto lower = [&](size_t i) { return std::tolower(static_cast<unsigned char>(page[i])); };
    for (size_t i = 0; i + 4 <= page.size(); ++i) {
        if (!(lower(i) == 'h' && lower(i + 1) == 'r' && lower(i + 2) == 'e' && lower(i + 3) == 'f'))
            continue;
        // Skips names such as data-href.
        if (i > 0 && (std::isalnum(static_cast<unsigned char>(page[i - 1])) || page[i - 1] == '-'))
            continue;  // part of a longer name
        size_t at = i + 4;
        while (at < page.size() && std::isspace(static_cast<unsigned char>(page[at]))) ++at;
        if (at >= page.size() || page[at] != '=') continue;
        ++at;
        while (at < page.size() && std::isspace(static_cast<unsigned char>(page[at]))) ++at;
        if (at >= page.size()) break;
        size_t end;
        std::string value;
        // A quoted value ends at the same kind of quote, so the other kind may occur inside it.
        // Without a closing quote the scan stops and returns the links found so far.
        if (page[at] == '"' || page[at] == '\'') {
            end = page.find(page[at], at + 1);
            if (end == std::string::npos) break;
            value = page.substr(at + 1, end - at - 1);
        } else {
            end = at;
            while (end < page.size() && !std::isspace(static_cast<unsigned char>(page[end])) &&
                   page[end] != '>') {
                ++end;
            }
            value = page.substr(at, end - at);
        }
        // url_ holds the address after redirects, so relative links resolve against the page that
        // was finally reached.
        if (auto resolved = net::ResolveUrl(url_, DecodeAmpersands(value))) {
            links.push_back(*resolved);
        }
        // Continues behind the value, so that an "href=" inside an address is not taken for
        // another link.
        i = end;
    }
    return links;
}

}  // namespace hl
