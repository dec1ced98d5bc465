/*
 * Starts a payment service on the local machine with random keys and sends it requests shaped like
 * the client's. The request builders return unsigned JSON, so that a test can change a member
 * before Signed() adds the signature. PaymentServiceTest hands the same keys to the service, the
 * signing and the deciphering. Start() has to come before Post() or Query(), because it creates
 * the client they use.
 */
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "paysvc/PaymentService.h"
#include "paysvc/Signature.h"
#include "platform/crypto/Uuid.h"
#include "shop/PaymentCipher.h"

namespace hl::test {

using Json = nlohmann::ordered_json;

// Keys made for one test run; never the real service's.
struct PaymentKeys {
    std::string appKey = crypto::RandomHex(16);
    std::string secret = crypto::RandomHex(32);
    // Sixteen decimal digits whatever the random part is: twelve hex digits reach at most
    // 281474976710655, so the sum runs from 1000000000000000 to 1281474976710655 and never gains
    // or loses a digit.
    std::string decryptKey =
        std::to_string(1000000000000000ULL + std::stoull(crypto::RandomHex(12), nullptr, 16));
};

// The service refuses requests whose timestamp is far from its clock.
inline int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The order requests as the client builds them, members in the client's order, unsigned.
inline Json CardRequest(const PaymentKeys& keys, const std::string& cardNumber) {
    // Json is the ordered variant, so members stay in the order written here. The default type
    // would sort them by name.
    return Json{{"timestamp", NowSeconds()},
                {"nonce", crypto::NewUuid()},
                {"app_key", keys.appKey},
                {"app_user_id", "device-1"},
                {"app_order_id", "2027-1-21767312000123456-device-1"},
                {"callback_url", "http://127.0.0.1/api/v1/"},
                {"currency", "USD"},
                {"country", "US"},
                {"amount", 4.99},
                {"first_name", "Ada"},
                {"last_name", "Lovelace"},
                {"email", "ada@example.com"},
                {"card_number", cardNumber},
                {"cvc", "123"},
                {"year", "2030"},
                {"month", "07"},
                {"address", "1 Main St"},
                {"state", ""},
                {"app_data", ""},
                {"app_remake", ""}};
}

inline Json PayPalRequest(const PaymentKeys& keys) {
    // The timestamp and nonce are made anew on each call, while the order number is fixed, so two
    // calls give two different requests for the same order.
    return Json{{"app_order_id", "2027-1-21767312000654321-device-1"},
                {"currency", "USD"},
                {"amount", 5.0},
                {"country", "US"},
                {"state", ""},
                {"app_key", keys.appKey},
                {"app_user_id", "device-1"},
                {"timestamp", NowSeconds()},
                {"nonce", crypto::NewUuid()},
                {"app_data", ""},
                {"app_remake", ""},
                {"callback_url", "http://127.0.0.1/api/v1/"}};
}

inline Json CashAppRequest(const PaymentKeys& keys) {
    // app_data is itself JSON, but held as text, hence the escaped quotes. It is sent and signed
    // as one string and not as a nested object.
    return Json{{"timestamp", NowSeconds()},
                {"nonce", crypto::NewUuid()},
                {"app_key", keys.appKey},
                {"app_user_id", "device-1"},
                {"app_order_id", "2027-1-21767312000111111-device-1"},
                {"currency", "USD"},
                {"amount", 9.99},
                {"callback_url", "http://127.0.0.1/api/v1/"},
                {"app_data",
                 "{\"is_organic\":0,\"device_platform\":\"Linux\","
                 "\"device_system\":\"Linux 6.1\",\"device_id\":\"device-1\"}"}};
}

// Takes a copy, so the caller's parameters stay unsigned and can be changed and signed again.
inline Json Signed(Json params, const std::string& secret) {
    // The right side of the assignment is evaluated first, so the signature is computed before the
    // "signature" member exists.
    params["signature"] = paysvc::SignParameters(params, secret);
    return params;
}

// A started service and a raw client for it.
class PaymentServiceTest : public ::testing::Test {
  protected:
    paysvc::PaymentService& Start(paysvc::Config config = {}) {
        // The three keys always come from the fixture, whatever the caller's config holds; the
        // other settings are kept as passed.
        config.appKey = keys_.appKey;
        config.secret = keys_.secret;
        config.decryptKey = keys_.decryptKey;
        service_ = std::make_unique<paysvc::PaymentService>(config);
        // An EXPECT and not an ASSERT, because an ASSERT can only be used in a function that
        // returns nothing.
        EXPECT_TRUE(service_->Start());
        // Created after Start(), so that the port asked for is the one the running service uses.
        client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->Port());
        client_->set_read_timeout(5, 0);
        return *service_;
    }

    httplib::Result Post(const std::string& endpoint, const Json& params) {
        return client_->Post("/api/v1/" + endpoint, params.dump(), "application/json");
    }

    // An order answer read the way the client reads it: deciphered when "status" is absent.
    Json Answer(const httplib::Result& result) {
        // No connection and any status but 200 both give a null Json, so a test that needs the
        // reason has to look at the result itself.
        if (!result || result->status != 200) return Json();
        std::string text = result->body;
        if (text.find("status") == std::string::npos) text = DecipherAnswer(text, keys_.decryptKey);
        // With exceptions turned off, a text that is not JSON gives a discarded value instead of
        // throwing.
        return Json::parse(text, nullptr, false);
    }

    Json Query(const std::string& orderNo, const std::string& user = "device-1") {
        // The timestamp is text here, unlike in the order requests: each value is read as a string
        // below, and a number would throw.
        const Json params = Signed(Json{{"order_no", orderNo},
                                        {"app_user_id", user},
                                        {"timestamp", std::to_string(NowSeconds())},
                                        {"nonce", crypto::NewUuid()},
                                        {"app_key", keys_.appKey}},
                                   keys_.secret);
        // The signature is among these items, as Signed() has already added it to the parameters.
        httplib::Params query;
        for (const auto& [key, value] : params.items())
            query.emplace(key, value.get<std::string>());
        const auto result = client_->Get("/api/v1/client/orders/query", query, httplib::Headers{});
        if (!result || result->status != 200) return Json();
        return Json::parse(result->body, nullptr, false);
    }

    PaymentKeys keys_;
    // Declared before client_, so it is destroyed after it: members go in reverse order, and the
    // client is gone before its service.
    std::unique_ptr<paysvc::PaymentService> service_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace hl::test
