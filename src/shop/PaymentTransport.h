#pragma once

#include <functional>
#include <string>

#include "platform/net/HttpClient.h"
#include "shop/PaymentProtocol.h"

namespace hl::payment {

// Handed to a transport's callback when the request failed (no connection, time limit, HTTP
// error status).
inline constexpr std::string_view kNetworkError = "Network Error";

using AnswerCallback = std::function<void(const std::string&)>;

// Sends one payment request on the HTTP client and hands the answer text to the callback on the
// main loop. Every request ends in exactly one callback (unless the host object goes first);
// the client's time limit (network.timeout_seconds) applies and nothing is retried.
class PaymentTransport {
  public:
    // A quiet transport logs its requests and answers at debug level only (background polls).
    PaymentTransport(net::HttpClient& client, const Object* host, std::string decyperKey,
                     bool quiet = false)
        : client_(client), host_(host), decyperKey_(std::move(decyperKey)), quiet_(quiet) {}

    // POST of the parameters as compact JSON. A success answer that does not contain "status"
    // is deciphered first. An empty url sends nothing and never calls back.
    void NetWork_Post(const std::string& url, const Params& parameters, AnswerCallback callback,
                      const std::string& header);
    // GET with the parameters as an escaped query.
    void NetWork_Get(const std::string& url, const Params& Params, AnswerCallback callback,
                     const std::string& Header, bool isDecypher);

  private:
    void Send(net::HttpRequest request, AnswerCallback callback, bool decipher, bool always);

    net::HttpClient& client_;
    const Object* host_;
    std::string decyperKey_;
    bool quiet_;
};

// The decryption the transports apply to enciphered answers.
std::string NetWork_Decyper(const std::string& cipherText, const std::string& key);

}  // namespace hl::payment
