#include "shop/PaymentTransport.h"

#include <spdlog/spdlog.h>

#include "shop/PaymentCipher.h"

namespace hl::payment {

std::string NetWork_Decyper(const std::string& cipherText, const std::string& key) {
    return DecipherAnswer(cipherText, key);
}

void PaymentTransport::NetWork_Post(const std::string& url, const Params& parameters,
                                    AnswerCallback callback, const std::string& header) {
    if (url.empty()) return;
    spdlog::info("[NetworkManager] Request URL: {}", url);
    spdlog::info("jsonParams: {}", LogSafe(parameters));
    net::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", "application/json"}, {"authorization", header}};
    request.body = parameters.dump();
    Send(std::move(request), std::move(callback), false, true);
}

void PaymentTransport::NetWork_Get(const std::string& url, const Params& Params,
                                   AnswerCallback callback, const std::string& Header,
                                   bool isDecypher) {
    net::HttpRequest request;
    request.method = "GET";
    request.url = url + "?" + QueryText(Params);
    payment::Params logged = Params;
    logged.erase("app_key");
    spdlog::log(quiet_ ? spdlog::level::debug : spdlog::level::info, "GET URL: {}?{}", url,
                QueryText(logged));
    request.headers = {{"authorization", Header}, {"Content-Type", "application/json"}};
    Send(std::move(request), std::move(callback), isDecypher, false);
}

// `post`: decipher any answer without "status" and log nothing more; otherwise log the answer
// and decipher only when asked.
void PaymentTransport::Send(net::HttpRequest request, AnswerCallback callback, bool decipher,
                            bool post) {
    const std::string key = decyperKey_;
    const bool quiet = quiet_;
    auto done = [callback, decipher, post, key, quiet](const net::HttpResponse& response) {
        if (!response.Succeeded()) {
            if (quiet)
                spdlog::debug("Request Failed: {}", response.error);
            else if (!post)
                spdlog::error("Request Failed: {}", response.error);
            else
                spdlog::warn("[NetworkManager] Request failed: {}", response.error);
            callback(std::string(kNetworkError));
            return;
        }
        std::string text = response.body;
        if (post) {
            if (!ContainsStatus(text)) text = NetWork_Decyper(text, key);
        } else {
            spdlog::log(quiet ? spdlog::level::debug : spdlog::level::info, "Response: {}", text);
            if (decipher) text = NetWork_Decyper(text, key);
        }
        callback(text);
    };
    const net::HttpCall call = client_.Send(std::move(request), done, host_);
    if (!call.Started()) {
        // A request that cannot even start still ends in one callback, on a later frame.
        spdlog::warn("[NetworkManager] Request not sent: {}", call.error);
    }
}

}  // namespace hl::payment
