#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Object.h"

namespace hl::net {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;  // http:// or https:// only
    // Sent in this order. An empty value is sent as an empty header, not dropped.
    std::vector<HttpHeader> headers;
    // Raw bytes (UTF-8 text), sent unchanged as the body of a POST.
    std::string body;
    // Limit for the whole request, connecting included; 0 takes the setting
    // network.timeout_seconds (30 s when unset).
    double timeoutSeconds = 0;
    bool followRedirects = true;
};

enum class HttpFailure {
    None,
    Status,         // an answer came, with a status outside 200-299
    Timeout,        // the time limit passed first
    CannotConnect,  // refused, unreachable or unknown host
    Tls,            // the secure connection failed, or the certificate did not verify
    BadAddress,     // empty, malformed, or not http/https; reported without any traffic
    TooLarge,       // the answer exceeded the size the client keeps
    Other,
};

struct HttpResponse {
    HttpFailure failure = HttpFailure::None;
    int status = 0;  // HTTP status of the last answer, 0 when none came
    std::string body;
    std::vector<HttpHeader> headers;  // of the last answer
    std::string url;                  // address of the last answer, after redirects
    std::string redirectUrl;          // absolute target of a redirect that was not followed
    std::string error;                // what went wrong, for logs; empty on success

    bool Succeeded() const { return failure == HttpFailure::None; }
    bool Received() const { return status != 0; }
    // The first header of that name (case-insensitive), empty when absent.
    std::string Header(std::string_view name) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// What Send hands back: the request's id, and the reason it failed at once (empty when it
// started).
struct HttpCall {
    uint64_t id = 0;
    std::string error;
    bool Started() const { return error.empty(); }
};

// Non-blocking HTTP(S) on a libcurl multi handle. Transfers advance only inside Pump, which never
// blocks; TLS certificates and host names are always verified. Main thread only.
//
// Every request ends in exactly one call of its callback, inside a later Pump (never inside Send),
// unless it is cancelled, its host object is destroyed first, or the client goes away first.
// Requests are never retried.
class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // `host`, when given, ties the callback to that object's life.
    HttpCall Send(HttpRequest request, HttpCallback done, const Object* host = nullptr);
    // Drops a request without calling back; false when it already ended or is unknown.
    bool Cancel(uint64_t id);
    void CancelAll();

    // Advances every transfer as far as it goes without waiting, then delivers the finished ones
    // in the order they finished.
    void Pump();
    // Sleeps up to `milliseconds` or until a transfer has work (for headless runs and tests that
    // wait on a server); returns at once when nothing is under way.
    void Wait(int milliseconds);
    size_t PendingCount() const { return transfers_.size(); }

    // The setting network.timeout_seconds, 30 when unset or not positive.
    static double DefaultTimeoutSeconds();

  private:
    struct Transfer;
    void Finish(Transfer& transfer, int code);

    void* multi_ = nullptr;  // CURLM
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::vector<uint64_t> ready_;  // finished, waiting for delivery
    int active_ = 0;
};

}  // namespace hl::net
