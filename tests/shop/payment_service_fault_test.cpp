#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/crypto/Base64.h"
#include "platform/net/HttpSystem.h"
#include "shop/PaymentServiceFixture.h"
#include "support/LocalHttpServer.h"

namespace hl::test {
namespace {

using paysvc::Config;
using paysvc::Fault;

// Faults as the game's own HTTP client meets them.
class PaymentServiceFaultTest : public PaymentServiceTest {
  protected:
    net::HttpResponse Send(const std::string& method, const std::string& url, std::string body,
                           double timeoutSeconds = 5) {
        net::HttpRequest request;
        request.method = method;
        request.url = url;
        request.headers = {{"Content-Type", "application/json"}, {"authorization", ""}};
        request.body = std::move(body);
        request.timeoutSeconds = timeoutSeconds;
        request.followRedirects = false;
        std::optional<net::HttpResponse> answer;
        net::HttpSystem::Client().Send(std::move(request),
                                       [&](const net::HttpResponse& r) { answer = r; });
        EXPECT_TRUE(RunFramesUntil(engine_, [&] { return answer.has_value(); }));
        return answer.value_or(net::HttpResponse{});
    }
    net::HttpResponse PostPayPal(double timeoutSeconds = 5) {
        return Send("POST", service_->ApiUrl() + "payments/paypal",
                    Signed(PayPalRequest(keys_), keys_.secret).dump(), timeoutSeconds);
    }
    net::HttpResponse GetQuery() {
        return Send("GET", service_->ApiUrl() + "client/orders/query?order_no=x", "");
    }
    paysvc::PaymentService& StartWith(Fault fault, double slowSeconds = 40) {
        Config config;
        config.fault = fault;
        config.slowSeconds = slowSeconds;
        return Start(config);
    }

    Engine engine_;
};

TEST_F(PaymentServiceFaultTest, DownRefusesEveryConnection) {
    StartWith(Fault::Down);
    EXPECT_EQ(PostPayPal().failure, net::HttpFailure::CannotConnect);
    EXPECT_EQ(GetQuery().failure, net::HttpFailure::CannotConnect);
}

TEST_F(PaymentServiceFaultTest, SlowAnswersComeAfterTheTimeLimit) {
    StartWith(Fault::Slow);
    EXPECT_EQ(PostPayPal(0.3).failure, net::HttpFailure::Timeout);
    // A limit longer than the delay gets the ordinary answer: slow, not broken.
    StartWith(Fault::Slow, 0.2);
    const net::HttpResponse late = PostPayPal(5);
    ASSERT_TRUE(late.Succeeded()) << late.error;
    EXPECT_EQ(Json::parse(DecipherAnswer(late.body, keys_.decryptKey))["status"], 1);
}

TEST_F(PaymentServiceFaultTest, GarbageIsNeitherJsonNorAnEncipheredAnswer) {
    StartWith(Fault::Garbage);
    for (const net::HttpResponse& answer : {PostPayPal(), GetQuery()}) {
        ASSERT_TRUE(answer.Succeeded()) << answer.error;
        EXPECT_EQ(answer.body.find("status"), std::string::npos);
        EXPECT_FALSE(Json::accept(answer.body));
        EXPECT_EQ(DecipherAnswer(answer.body, keys_.decryptKey), "");
    }
    EXPECT_TRUE(service_->Orders().empty());
}

TEST_F(PaymentServiceFaultTest, HttpErrorsAnswerEveryApiRequest) {
    StartWith(Fault::HttpError);
    for (const net::HttpResponse& answer : {PostPayPal(), GetQuery()}) {
        EXPECT_EQ(answer.failure, net::HttpFailure::Status);
        EXPECT_EQ(answer.status, 500);
    }
    EXPECT_EQ(service_->RequestCount(), 2);
}

TEST_F(PaymentServiceFaultTest, RefusedOrdersCarryAMessage) {
    StartWith(Fault::Refuse);
    const net::HttpResponse answer = PostPayPal();
    ASSERT_TRUE(answer.Succeeded()) << answer.error;
    const Json refused = Json::parse(DecipherAnswer(answer.body, keys_.decryptKey));
    EXPECT_EQ(refused["status"], 0);
    EXPECT_EQ(refused["error"]["error_msg"], "Payments are not available now");
    EXPECT_TRUE(service_->Orders().empty());
}

TEST_F(PaymentServiceFaultTest, WrongKeyAnswersDoNotDecipherWithTheRightKey) {
    StartWith(Fault::WrongKey);
    const net::HttpResponse answer = PostPayPal();
    ASSERT_TRUE(answer.Succeeded()) << answer.error;
    EXPECT_EQ(answer.body.find("status"), std::string::npos);
    EXPECT_TRUE(crypto::Base64Decode(answer.body).has_value());
    const std::string text = DecipherAnswer(answer.body, keys_.decryptKey);
    EXPECT_FALSE(Json::accept(text)) << text;
    // The order itself went through; only its answer is unreadable.
    EXPECT_EQ(service_->Orders().size(), 1u);
}

TEST_F(PaymentServiceFaultTest, PageHangNeverFinishesThePaymentPage) {
    StartWith(Fault::PageHang);
    const Json accepted = Json::parse(DecipherAnswer(PostPayPal().body, keys_.decryptKey));
    ASSERT_EQ(accepted["status"], 1);
    EXPECT_EQ(Send("GET", accepted["data"]["url"], "", 0.3).failure, net::HttpFailure::Timeout);
}

}  // namespace
}  // namespace hl::test
