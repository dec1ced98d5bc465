#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "shop/PaymentProtocol.h"

namespace hl::payment {
namespace {

constexpr const char* kAppKey = "A1b2C3d4E5f6G7h8";
constexpr const char* kSecret = "0123456789abcdefghijKLMNOPQRSTuv";

TEST(PaymentSignature, SortsKeysEncodesEachPairAndEndsWithTheSecret) {
    // MD5 of Base64("app_key") + Base64(K) + "&" + Base64("state") + "&" + secret.
    Params example = Params::object();
    example["state"] = "";
    example["app_key"] = kAppKey;
    EXPECT_EQ(GetSignature(example, kSecret), "faa80b321cb81f4a5a23ab7b44b0a5bd");

    // Numbers sign in their general form; keys and values are trimmed, and a key that trims to
    // an existing one overwrites it.
    Params numbers = Params::object();
    numbers["timestamp"] = int64_t{1700000000};
    numbers[" app_key "] = "ignored";
    numbers["app_key"] = std::string(" ") + kAppKey + "\t";
    numbers["amount"] = AmountNumber(4.99f);
    EXPECT_EQ(TrimParameters(numbers).at("amount"), "4.99");
    EXPECT_EQ(TrimParameters(numbers).at("timestamp"), "1700000000");
    EXPECT_EQ(GetSignature(numbers, kSecret), "239fb19e20d0aae9c7fe63cda78974cb");
    EXPECT_EQ(TrimParameters(numbers).size(), 3u);
}

TEST(PaymentAmount, IsTheShortestFloatTextWithADecimalPoint) {
    const struct {
        float price;
        const char* json;
        const char* signing;
    } cases[] = {{4.99f, "4.99", "4.99"},    {5.0f, "5.0", "5"},         {0.99f, "0.99", "0.99"},
                 {19.99f, "19.99", "19.99"}, {99.99f, "99.99", "99.99"}, {100.0f, "100.0", "100"}};
    for (const auto& c : cases) {
        Params p = Params::object();
        p["amount"] = AmountNumber(c.price);
        EXPECT_EQ(p.dump(), std::string("{\"amount\":") + c.json + "}") << c.price;
        EXPECT_EQ(TrimParameters(p).at("amount"), c.signing) << c.price;
    }
}

TEST(PaymentIdentifiers, OrderIdRunsDateSecondsAndRandomTogetherThenTheDevice) {
    const std::string udid = "0123456789abcdef0123456789abcdef";
    const std::time_t before = std::time(nullptr);
    const std::string id = GetOrderId(udid);
    std::tm local{};
    localtime_r(&before, &local);
    const std::string date = std::to_string(local.tm_year + 1900) + "-" +
                             std::to_string(local.tm_mon + 1) + "-" + std::to_string(local.tm_mday);
    // The parts run together, so they are read by their known lengths.
    ASSERT_EQ(id.rfind(date, 0), 0u) << id;  // no leading zeros
    const size_t secondsLength = std::to_string(before).size();
    const std::string rest = id.substr(date.size());
    ASSERT_TRUE(std::regex_match(rest, std::regex(R"(\d+-.*)"))) << id;
    EXPECT_NEAR(std::stoll(rest.substr(0, secondsLength)), static_cast<long long>(before), 2);
    const int random = std::stoi(rest.substr(secondsLength, 6));
    EXPECT_GE(random, 100000);
    EXPECT_LT(random, 999999);
    EXPECT_EQ(rest.substr(secondsLength + 6), "-" + udid);

    EXPECT_TRUE(
        std::regex_match(GetNonce(), std::regex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")));
    EXPECT_NE(GetNonce(), GetNonce());
    EXPECT_NEAR(GetCurrentUTCTimestamp(), static_cast<long long>(std::time(nullptr)), 2);
}

TEST(PaymentAnswers, ContainsStatusAnywhereMeansPlainText) {
    EXPECT_TRUE(ContainsStatus(R"({"status":1})"));
    EXPECT_TRUE(ContainsStatus(R"({"info":"no status here"})"));
    EXPECT_FALSE(ContainsStatus("q2FzZGZhc2Rm"));
    EXPECT_FALSE(ContainsStatus("Status"));  // case-sensitive
}

TEST(PaymentAnswers, OnlyAnObjectWithAnIntegerStatusIsARequestResult) {
    for (const char* text : {"Network Error", "", "<html>502</html>", "[1]", R"({"status":"1"})",
                             R"({"info":"x"})", R"({"status":1.5})"})
        EXPECT_FALSE(ParseRequestResult(text)) << text;
    const auto r = ParseRequestResult(
        R"({"info":"i","status":0,"data":[],"error":{"error_msg":"Card declined"}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->data.empty());
    EXPECT_EQ(r->ErrorMessage(), "Card declined");
    const auto ok = ParseRequestResult(R"({"status":1,"data":{"order_no":12,"url":"u"}})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->DataText("order_no"), "12");
    EXPECT_EQ(ok->DataText("url"), "u");
    EXPECT_EQ(ok->DataText("step"), "");
}

TEST(PaymentParams, QueryEscapesValuesAndLogsLeaveCardDataOut) {
    Params p = Params::object();
    p["order_no"] = "a b&c/é";
    p["timestamp"] = "17";
    EXPECT_EQ(QueryText(p), "order_no=a%20b%26c%2F%C3%A9&timestamp=17");

    Params card = Params::object();
    card["first_name"] = "Zoe";
    card["card_number"] = "4111111111111111";
    card["cvc"] = "737";
    EXPECT_EQ(LogSafe(card), R"({"first_name":"Zoe"})");
    EXPECT_EQ(LogSafe(TrimParameters(card)), R"({"first_name":"Zoe"})");
}

}  // namespace
}  // namespace hl::payment
