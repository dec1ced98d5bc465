#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "shop/PaymentServiceFixture.h"

namespace hl::test {
namespace {

using paysvc::Config;
using paysvc::Fault;

TEST(PaymentServiceSignature, FollowsTheSigningRecipe) {
    // Only `state` = "" and `app_key` = K: sorted app_key first, the empty value adds nothing.
    const Json params{{"state", ""}, {"app_key", "abcdefgh12345678"}};
    const std::string secret = "0123456789abcdef0123456789abcdef";
    const std::string expected =
        crypto::Md5Hex(crypto::Base64Encode("app_key") + crypto::Base64Encode("abcdefgh12345678") +
                       "&" + crypto::Base64Encode("state") + "&" + secret);
    EXPECT_EQ(paysvc::SignParameters(params, secret), expected);
    EXPECT_EQ(expected, "e021db14799742feeb31d39bbaa6765c");  // from md5sum and base64
    // The signature member itself is not signed.
    Json withSignature = params;
    withSignature["signature"] = expected;
    EXPECT_EQ(paysvc::SignParameters(withSignature, secret), expected);
    EXPECT_TRUE(paysvc::SignatureValid(withSignature, secret));
    withSignature["signature"] = "e021db14799742feeb31d39bbaa6765d";
    EXPECT_FALSE(paysvc::SignatureValid(withSignature, secret));
    // Keys and values are trimmed; a later key trimming to an earlier one wins.
    const Json spaced{{"app_key", "ignored"}, {" app_key ", " abcdefgh12345678\t"}, {"state", " "}};
    EXPECT_EQ(paysvc::SignParameters(spaced, secret), expected);
}

TEST(PaymentServiceSignature, NumbersAreSignedInTheirShortTextForm) {
    const std::pair<Json, std::string> cases[] = {
        {Json(1767312000), "1767312000"},
        {Json(4.99), "4.99"},
        {Json(5.0), "5"},
        {Json(0.99f), "0.99"},
        {Json(19.99), "19.99"},
        {Json(" x "), "x"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(paysvc::ParameterText(value), text) << value;
}

TEST_F(PaymentServiceTest, RefusesRequestsThatBreakTheFormatOrTheSignature) {
    Config config;
    config.encipherOrders = false;
    Start(config);
    auto wrongSignature = Signed(PayPalRequest(keys_), keys_.secret);
    wrongSignature["signature"] = paysvc::SignParameters(PayPalRequest(keys_), "another secret");
    auto wrongKey = PayPalRequest(keys_);
    wrongKey["app_key"] = "AAAAAAAAAAAAAAAA";
    auto integerAmount = PayPalRequest(keys_);
    integerAmount["amount"] = 5;
    auto missing = PayPalRequest(keys_);
    missing.erase("country");
    auto extra = PayPalRequest(keys_);
    extra["coupon"] = "FREE";
    auto cashAppForeignDevice = CashAppRequest(keys_);
    cashAppForeignDevice["app_data"] =
        "{\"is_organic\":0,\"device_platform\":\"Linux\",\"device_system\":\"x\",\"device_id\":"
        "\"other\"}";
    auto shortCard = CardRequest(keys_, "400000000000000");
    auto upperNonce = PayPalRequest(keys_);
    upperNonce["nonce"] = "0A1B2C3D-0000-4000-8000-000000000000";
    auto foreignOrderId = PayPalRequest(keys_);
    foreignOrderId["app_order_id"] = "2027-1-21767312000654321-device-2";
    auto separatedOrderId = PayPalRequest(keys_);
    separatedOrderId["app_order_id"] = "2027-1-2-1767312000-654321-device-1";
    const struct {
        const char* name;
        const char* endpoint;
        Json params;
        const char* message;
    } cases[] = {
        {"unsigned", "payments/paypal", PayPalRequest(keys_), "Missing parameter: signature"},
        {"wrong signature", "payments/paypal", wrongSignature, "Invalid signature"},
        {"wrong app key", "payments/paypal", Signed(wrongKey, keys_.secret), "Invalid app_key"},
        {"amount without decimals", "payments/paypal", Signed(integerAmount, keys_.secret),
         "Invalid amount"},
        {"missing member", "payments/paypal", Signed(missing, keys_.secret),
         "Missing parameter: country"},
        {"extra member", "payments/paypal", Signed(extra, keys_.secret),
         "Unexpected parameter: coupon"},
        {"card request on the PayPal endpoint", "payments/paypal",
         Signed(CardRequest(keys_, "4242424242424242"), keys_.secret),
         "Unexpected parameter: first_name"},
        {"device data of another device", "payments/citcon_cashapp",
         Signed(cashAppForeignDevice, keys_.secret), "Invalid app_data"},
        {"nonce not in lowercase", "payments/paypal", Signed(upperNonce, keys_.secret),
         "Invalid nonce"},
        {"order id of another device", "payments/paypal", Signed(foreignOrderId, keys_.secret),
         "Invalid app_order_id"},
        {"order id with separators", "payments/paypal", Signed(separatedOrderId, keys_.secret),
         "Invalid app_order_id"},
        {"card number of 15 digits", "payments/credit_card", Signed(shortCard, keys_.secret),
         "Invalid card number"},
        {"declined card", "payments/credit_card",
         Signed(CardRequest(keys_, std::string(paysvc::kCardDeclined)), keys_.secret),
         "Your card was declined."},
    };
    for (const auto& c : cases) {
        const auto result = Post(c.endpoint, c.params);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, 200) << c.name;
        const Json answer = Json::parse(result->body);
        EXPECT_EQ(answer["status"], 0) << c.name;
        EXPECT_EQ(answer["error"]["error_msg"], c.message) << c.name;
    }
    // The body that is not JSON at all.
    const auto result = client_->Post("/api/v1/payments/paypal", "not json", "application/json");
    EXPECT_EQ(Json::parse(result->body)["error"]["error_msg"], "Invalid request body");
    EXPECT_TRUE(service_->Orders().empty());
}

TEST_F(PaymentServiceTest, RefusesStaleAndReplayedRequests) {
    Config config;
    config.encipherOrders = false;
    Start(config);
    auto at = [&](int64_t offset) {
        Json request = PayPalRequest(keys_);
        request["timestamp"] = NowSeconds() + offset;
        return Signed(request, keys_.secret);
    };
    const Json once = at(0);
    Json sameNonce = PayPalRequest(keys_);
    sameNonce["nonce"] = once["nonce"];
    sameNonce["timestamp"] = NowSeconds() - 60;
    Json forged = PayPalRequest(keys_);
    forged["signature"] = std::string(32, '0');
    Json forgedNonce = PayPalRequest(keys_);
    forgedNonce["nonce"] = forged["nonce"];
    const struct {
        const char* name;
        Json params;
        const char* refusal;  // nullptr: accepted
    } steps[] = {
        {"ten minutes old", at(-600), paysvc::kStaleRequest},
        {"ten minutes ahead", at(600), paysvc::kStaleRequest},
        {"four minutes old", at(-240), nullptr},
        {"four minutes ahead", at(240), nullptr},
        {"a request", once, nullptr},
        {"the same request again", once, paysvc::kReplayedRequest},
        {"its nonce in a newly signed request", Signed(sameNonce, keys_.secret),
         paysvc::kReplayedRequest},
        {"a forged request", forged, "Invalid signature"},
        // A request that fails its signature does not use up its nonce.
        {"the forged request's nonce, signed", Signed(forgedNonce, keys_.secret), nullptr},
    };
    size_t accepted = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const Json answer = Answer(Post("payments/paypal", step.params));
        EXPECT_EQ(answer["status"], step.refusal ? 0 : 1);
        if (step.refusal) EXPECT_EQ(answer["error"]["error_msg"], step.refusal);
        accepted += step.refusal ? 0 : 1;
    }
    EXPECT_EQ(service_->Orders().size(), accepted);

    // Queries likewise: their timestamp is text.
    const std::string orderNo = service_->Orders()[0].orderNo;
    auto query = [&](const Json& params) {
        httplib::Params fields;
        for (const auto& [key, value] : params.items())
            fields.emplace(key, value.get<std::string>());
        const auto result = client_->Get("/api/v1/client/orders/query", fields, {});
        return result ? Json::parse(result->body) : Json();
    };
    auto queryAt = [&](int64_t offset) {
        return Signed(Json{{"order_no", orderNo},
                           {"app_user_id", "device-1"},
                           {"timestamp", std::to_string(NowSeconds() + offset)},
                           {"nonce", crypto::NewUuid()},
                           {"app_key", keys_.appKey}},
                      keys_.secret);
    };
    EXPECT_EQ(query(queryAt(-600))["error"]["error_msg"], paysvc::kStaleRequest);
    const Json fresh = queryAt(0);
    EXPECT_EQ(query(fresh)["status"], 1);
    EXPECT_EQ(query(fresh)["error"]["error_msg"], paysvc::kReplayedRequest);
}

TEST_F(PaymentServiceTest, AnswersOrdersPlainOrEnciphered) {
    const struct {
        const char* name;
        const char* endpoint;
        Json params;
        bool url;
        const char* step;  // nullptr: no step member
        const char* sourceGroup;
        int state;
    } cases[] = {
        {"card paid at once", "payments/credit_card", CardRequest(keys_, "4242424242424242"), false,
         "complete", "credit_card", paysvc::kSucceeded},
        {"card with a verification page", "payments/credit_card",
         CardRequest(keys_, std::string(paysvc::kCardNeedsVerification)), true, "verify",
         "credit_card", paysvc::kProcessing},
        {"card still processing", "payments/credit_card",
         CardRequest(keys_, std::string(paysvc::kCardProcessing)), false, "processing",
         "credit_card", paysvc::kProcessing},
        {"PayPal", "payments/paypal", PayPalRequest(keys_), true, nullptr, "paypal",
         paysvc::kCreated},
        {"Cash App", "payments/citcon_cashapp", CashAppRequest(keys_), true, nullptr,
         "citcon_cashapp", paysvc::kCreated},
    };
    for (const bool encipher : {false, true}) {
        Config config;
        config.encipherOrders = encipher;
        Start(config);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (encipher ? ", enciphered" : ", plain"));
            const auto result = Post(c.endpoint, Signed(c.params, keys_.secret));
            ASSERT_TRUE(result);
            ASSERT_EQ(result->status, 200);
            // Enciphered answers must not contain "status", or the client takes them as plain.
            EXPECT_EQ(result->body.find("status") == std::string::npos, encipher);
            if (encipher) {
                // Whole cipher blocks: the client strips the zero fill.
                EXPECT_EQ(crypto::Base64Decode(result->body).value_or("x").size() % 16, 0u);
            }
            const Json answer = Answer(result);
            ASSERT_TRUE(answer.is_object()) << result->body;
            EXPECT_EQ(answer["status"], 1);
            EXPECT_TRUE(answer["error"].empty());
            const Json& data = answer["data"];
            const std::string orderNo = data["order_no"];
            EXPECT_EQ(data.contains("url"), c.url);
            if (c.url) {
                EXPECT_EQ(data["url"], service_->BaseUrl() + "pay/" + orderNo);
            }
            if (c.step) {
                EXPECT_EQ(data["step"], c.step);
            } else {
                EXPECT_FALSE(data.contains("step"));
            }
            const auto order = service_->FindOrder(orderNo);
            ASSERT_TRUE(order);
            EXPECT_EQ(order->sourceGroup, c.sourceGroup);
            EXPECT_EQ(order->state, c.state);
            EXPECT_EQ(order->appUserId, "device-1");
        }
    }
}

TEST_F(PaymentServiceTest, QueryReportsEveryOrderState) {
    Start();
    const Json created =
        Answer(Post("payments/citcon_cashapp", Signed(CashAppRequest(keys_), keys_.secret)));
    const std::string orderNo = created["data"]["order_no"];
    // The query answer is plain JSON: the client never deciphers it.
    Json answer = Query(orderNo);
    ASSERT_EQ(answer["status"], 1);
    EXPECT_EQ(answer["data"]["order_no"], orderNo);
    EXPECT_EQ(answer["data"]["source_group"], "citcon_cashapp");
    EXPECT_EQ(answer["data"]["status"], paysvc::kCreated);
    for (const int state : {0, 1, 2, 3, 4, 5, 9}) {
        ASSERT_TRUE(service_->SetOrderState(orderNo, state));
        EXPECT_EQ(Query(orderNo)["data"]["status"], state);
    }
    for (const auto& [number, user] : {std::pair<std::string, std::string>{"", "device-1"},
                                       {"PS404-0", "device-1"},
                                       {orderNo, "another device"}}) {
        answer = Query(number, user);
        EXPECT_EQ(answer["status"], 0) << number << " " << user;
        EXPECT_EQ(answer["error"]["error_msg"], "Order not found") << number << " " << user;
    }
    const auto unsigned_ = client_->Get(
        "/api/v1/client/orders/query?order_no=" + orderNo +
        "&app_user_id=device-1&timestamp=1&nonce=n&app_key=" + keys_.appKey + "&signature=0");
    EXPECT_EQ(Json::parse(unsigned_->body)["error"]["error_msg"], "Invalid signature");
}

TEST_F(PaymentServiceTest, PagesLeadToTheAddressesTheClientWatches) {
    const struct {
        const char* endpoint;
        Json params;
        const char* action;
        const char* address;  // start of the outcome address
        int state;
    } cases[] = {
        {"payments/paypal", PayPalRequest(keys_), "approve", "/paypal/return?", paysvc::kSucceeded},
        {"payments/paypal", PayPalRequest(keys_), "cancel", "/paypal/cancel?", paysvc::kCancelled},
        {"payments/paypal", PayPalRequest(keys_), "fail", "/paypal/error?", paysvc::kFailed},
        {"payments/citcon_cashapp", CashAppRequest(keys_), "approve", "/cashapp/complete?",
         paysvc::kSucceeded},
        {"payments/citcon_cashapp", CashAppRequest(keys_), "cancel", "/payment/cancel?",
         paysvc::kCancelled},
        {"payments/credit_card", CardRequest(keys_, std::string(paysvc::kCardNeedsVerification)),
         "approve", "/card/verified?", paysvc::kSucceeded},
        {"payments/credit_card", CardRequest(keys_, std::string(paysvc::kCardNeedsVerification)),
         "fail", "/payment/error?", paysvc::kFailed},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.endpoint) + " " + c.action);
        const std::string orderNo =
            Answer(Post(c.endpoint, Signed(c.params, keys_.secret)))["data"]["order_no"];
        const auto page = client_->Get("/pay/" + orderNo);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find("/pay/" + orderNo + "/" + c.action), std::string::npos);
        EXPECT_EQ(service_->FindOrder(orderNo)->state, paysvc::kProcessing);
        const auto action = client_->Get("/pay/" + orderNo + "/" + c.action);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->status, 302);
        const std::string location = action->get_header_value("Location");
        EXPECT_EQ(location, c.address + std::string("order_no=") + orderNo);
        EXPECT_EQ(service_->FindOrder(orderNo)->state, c.state);
        const auto outcome = client_->Get(location);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->status, 200);
        // A second choice on a finished order changes nothing.
        client_->Get("/pay/" + orderNo + "/" +
                     (c.state == paysvc::kSucceeded ? "cancel" : "approve"));
        EXPECT_EQ(service_->FindOrder(orderNo)->state, c.state);
    }
    EXPECT_EQ(client_->Get("/pay/PS404-0")->status, 404);
}

TEST_F(PaymentServiceTest, PagesCanGoStraightToAnOutcome) {
    const std::pair<paysvc::PageOutcome, const char*> cases[] = {
        {paysvc::PageOutcome::Approve, "/paypal/return?"},
        {paysvc::PageOutcome::Cancel, "/paypal/cancel?"},
        {paysvc::PageOutcome::Error, "/paypal/error?"},
    };
    for (const auto& [outcome, address] : cases) {
        Config config;
        config.page = outcome;
        Start(config);
        const std::string orderNo = Answer(Post(
            "payments/paypal", Signed(PayPalRequest(keys_), keys_.secret)))["data"]["order_no"];
        // Two hops, as a web view that follows redirects reports them.
        const auto page = client_->Get("/pay/" + orderNo);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->status, 302);
        const auto action = client_->Get(page->get_header_value("Location"));
        ASSERT_TRUE(action);
        ASSERT_EQ(action->status, 302);
        EXPECT_EQ(action->get_header_value("Location"),
                  address + std::string("order_no=") + orderNo);
    }
}

}  // namespace
}  // namespace hl::test
