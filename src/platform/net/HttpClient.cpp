/*
 * Runs HTTP requests on one libcurl multi handle, with a heap-allocated Transfer holding all that
 * a request needs until it ends. Send checks the address, sets up an easy handle and files the
 * Transfer in transfers_ under its id; a request that cannot start goes straight into ready_. Pump
 * lets libcurl work, during which OnBody and OnHeader fill the response, and Finish turns each
 * result into an HttpResponse and queues its id. Pump then takes the queued ids and runs the
 * callbacks, so a failed start and a finished transfer reach the caller by the same path.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

#include "platform/base/Settings.h"

namespace hl::net {

namespace {

// Answers beyond this are refused rather than kept: the game's answers are small JSON and pages.
constexpr size_t kMaxBody = 16u << 20;
constexpr long kMaxRedirects = 20;

// Ids are unique across clients, so a stale id never cancels another client's request.
std::atomic<uint64_t> gNextId{1};

// curl_global_init has to come before other libcurl use and is not thread-safe in every build, so
// the first client runs it and later clients skip it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char above 0x7F can have, hence
        // the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Why an address cannot be requested, empty when it can.
std::string CheckAddress(const std::string& url) {
    if (url.empty()) return "no address";
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return "malformed address";
    }
    char* scheme = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        return "address without a scheme";
    }
    const std::string s(scheme);
    // libcurl allocated the string, so it is copied first and then released with curl_free.
    curl_free(scheme);
    if (s != "http" && s != "https") return "unsupported scheme '" + s + "'";
    return {};
}

HttpFailure Classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpFailure::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::Timeout;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailure::CannotConnect;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return HttpFailure::Tls;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpFailure::BadAddress;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpFailure::TooLarge;
        // Codes without a case of their own, such as too many redirects, end as Other; the error
        // text still tells them apart.
        default:
            return HttpFailure::Other;
    }
}

}  // namespace

struct HttpClient::Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    HttpResponse response;
    HttpCallback done;
    Ref<Object> host;
    bool hosted = false;
    // Set by OnBody, because libcurl reports a refused write as a general write error that
    // Classify would turn into Other.
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still points at the header list, which libcurl does
    // not copy. A handle that joined the multi set has to be removed from it before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // Checked before appending, so the kept body never passes 16 << 20 = 16777216 bytes; a
        // body of exactly that size is still accepted.
        if (t->response.body.size() + bytes > kMaxBody) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->response.body.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        std::string_view line(data, bytes);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (line.rfind("HTTP/", 0) == 0) {
            t->response.headers.clear();  // a new answer: a redirect hop or an interim 1xx
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
                value.remove_prefix(1);
            }
            t->response.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
        }
        // Any other count than the one received would make libcurl abort the transfer, so skipped
        // lines report their full size too.
        return bytes;
    }
};

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& h : headers) {
        if (EqualsNoCase(h.name, name)) return h.value;
    }
    return {};
}

double HttpClient::DefaultTimeoutSeconds() {
    const double seconds = Settings::GetFloat("network.timeout_seconds", 30.0);
    return seconds > 0 ? seconds : 30.0;
}

HttpClient::HttpClient() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    // The client stays usable without a multi handle: Send then queues a failure for each request,
    // and Pump still delivers it.
    if (!multi_) spdlog::error("HTTP client: libcurl could not create its transfer set");
}

HttpClient::~HttpClient() {
    // The easy handles have to leave the multi set before it is cleaned up, and no callback runs
    // for them.
    CancelAll();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpCall HttpClient::Send(HttpRequest request, HttpCallback done, const Object* host) {
    auto transfer = std::make_unique<Transfer>();
    // The Transfer lives on the heap, so this reference and the pointers given to libcurl below
    // stay valid when the unique_ptr moves into the map.
    Transfer& t = *transfer;
    t.id = gNextId++;
    t.done = std::move(done);
    // Remembers that a host was given, since an empty Ref alone could also mean that there never
    // was one.
    t.hosted = host != nullptr;
    t.host = Ref<Object>(const_cast<Object*>(host));
    t.request = std::move(request);
    t.response.url = t.request.url;

    HttpCall call{t.id, CheckAddress(t.request.url)};
    // The failure kind follows how far the start got: BadAddress while the address is in doubt,
    // Other once it has passed.
    HttpFailure startFailure = HttpFailure::BadAddress;
    if (call.error.empty()) {
        startFailure = HttpFailure::Other;
        if (!multi_) {
            call.error = "HTTP client unavailable";
        } else if (!(t.easy = curl_easy_init())) {
            call.error = "cannot start a request";
        }
    }

    if (call.error.empty()) {
        CURL* e = t.easy;
        const double seconds =
            t.request.timeoutSeconds > 0 ? t.request.timeoutSeconds : DefaultTimeoutSeconds();
        // Whole milliseconds, so 2.5 s becomes 2500. A limit of 0.0004 s would be cut to 0, which
        // libcurl takes as no time limit, so the least is 1.
        const long ms = std::max(1L, static_cast<long>(seconds * 1000.0));
        curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are held to the same schemes as the first address; one that leads elsewhere
        // fails as an unsupported protocol, which Classify reports as BadAddress.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t.request.followRedirects ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Holdline/1.0");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);

        const std::string& method = t.request.method;
        if (method == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else {
            if (method == "POST") {
                curl_easy_setopt(e, CURLOPT_POST, 1L);
            } else {
                // Methods such as PUT and DELETE go out under their own name, and the name stays
                // even when the body options below switch libcurl to its POST handling.
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
            }
            if (method == "POST" || !t.request.body.empty()) {
                // The size must be set before COPYPOSTFIELDS: libcurl copies that many bytes,
                // where it would otherwise stop at the first zero byte. A POST gets here even with
                // an empty body, so that it has a defined length of 0.
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(t.request.body.size()));
                curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t.request.body.c_str());
            }
        }
        bool hasExpect = false;
        for (const auto& h : t.request.headers) {
            // A caller who sets Expect keeps that header; otherwise the bare "Expect:" added below
            // makes libcurl leave its own out.
            hasExpect = hasExpect || EqualsNoCase(h.name, "Expect");
            // "Name;" is libcurl's way to send a header with an empty value.
            const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
            t.headerList = curl_slist_append(t.headerList, line.c_str());
        }
        // No "100 continue" round trip before a body.
        if (!hasExpect) t.headerList = curl_slist_append(t.headerList, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

        if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
            call.error = "cannot queue the request";
        } else {
            ++active_;
        }
    }
    if (!call.error.empty()) {
        t.response.failure = startFailure;
        t.response.error = call.error;
        // The callback must not run inside Send, so the failure waits in ready_ for the next Pump
        // like any finished request.
        ready_.push_back(t.id);
    }
    transfers_.emplace(t.id, std::move(transfer));
    return call;
}

void HttpClient::Finish(Transfer& t, int rawCode) {
    const auto code = static_cast<CURLcode>(rawCode);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = static_cast<int>(status);
    if (char* url = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url != nullptr) {
        t.response.url = url;
    }
    if (char* target = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target) {
        t.response.redirectUrl = target;
    }
    // A transfer error outranks the status: when time runs out midway through a 200 answer, status
    // stays 200 but failure is Timeout and the body is empty.
    if (code != CURLE_OK) {
        t.response.failure = t.tooLarge ? HttpFailure::TooLarge : Classify(code);
        t.response.error = t.tooLarge                 ? "answer too large"
                           : t.errorBuffer[0] != '\0' ? std::string(t.errorBuffer)
                                                      : std::string(curl_easy_strerror(code));
        t.response.body.clear();  // a half answer is no answer
    } else if (status < 200 || status > 299) {
        t.response.failure = HttpFailure::Status;
        t.response.error = "HTTP status " + std::to_string(status);
    }
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    --active_;
    ready_.push_back(t.id);
}

void HttpClient::Pump() {
    if (multi_ && active_ > 0) {
        int running = 0;
        curl_multi_perform(static_cast<CURLM*>(multi_), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            // Finish removes the handle from the multi set, after which msg is no longer valid;
            // the result is therefore passed by value and msg is not touched again.
            if (t) Finish(*t, msg->data.result);
        }
    }
    // Callbacks may send, cancel or destroy anything; requests they start are delivered by a
    // later Pump.
    std::vector<uint64_t> ready;
    // Runs even with no active transfer, because failed starts wait here too. The swap leaves
    // ready_ empty for what the callbacks add, so a callback that sends a bad address again cannot
    // keep this loop going.
    ready.swap(ready_);
    for (uint64_t id : ready) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;  // cancelled meanwhile
        // Taken out of the map before the callback, so the request no longer counts as pending and
        // its response lives until the callback returns.
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        if (!t->done || (t->hosted && !t->host)) continue;
        try {
            t->done(t->response);
        } catch (const std::exception& e) {
            spdlog::error("HTTP completion handler failed: {}", e.what());
        }
    }
}

void HttpClient::Wait(int milliseconds) {
    // A queued result needs a Pump, not a sleep. With no active transfer, curl_multi_poll would
    // sleep for the full time, so that case returns early.
    if (!ready_.empty() || active_ == 0 || !multi_) return;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, nullptr);
}

bool HttpClient::Cancel(uint64_t id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return false;
    Transfer& t = *it->second;
    const bool queued = std::find(ready_.begin(), ready_.end(), id) != ready_.end();
    if (t.easy && !queued) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        --active_;
    }
    if (queued) ready_.erase(std::find(ready_.begin(), ready_.end(), id));
    // Destroys the Transfer and with it the easy handle, which is why the handle has to leave the
    // multi set earlier.
    transfers_.erase(it);
    return true;
}

void HttpClient::CancelAll() {
    std::vector<uint64_t> ids;
    // The ids are copied first because Cancel erases from transfers_, which would invalidate the
    // iterator of a loop over the map itself.
    for (const auto& [id, t] : transfers_) ids.push_back(id);
    for (uint64_t id : ids) Cancel(id);
    ready_.clear();
}

}  // namespace hl::net
