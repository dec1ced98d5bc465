// Polling an order whose page is open outside the game, against a scripted service.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpSystem.h"
#include "shop/PaymentPagePoller.h"
#include "support/LocalHttpServer.h"
#include "support/PaymentFakes.h"

namespace hl {
namespace {

using Answer = test::FakePaymentService::Answer;
const char* const kQueryPath = "/api/v1/client/orders/query";
constexpr const char* kOrder = "ORD-7";

// The state is pasted in as raw JSON, so a caller chooses its type: "3" gives the number 3 and
// "\"3\"" gives a string.
std::string StateAnswer(const std::string& state, const std::string& orderNo = kOrder) {
    return R"({"info":"ok","status":1,"data":{"order_no":")" + orderNo + R"(","status":)" + state +
           R"(,"source_group":"paypal"}})";
}

// Moves the poll clock by hand. The engine does not drive the poller, so frames only let the
// network work, while Tick alone brings the next query closer.
class PaymentPagePollerTest : public ::testing::Test {
  protected:
    PaymentPagePollerTest()
        : poller_(
              payment::PaymentTransport(net::HttpSystem::Client(), nullptr, "", true),
              service_.ApiUrl() + "client/orders/query",
              [](const std::string& orderNo) {
                  // The poller takes its query fields from this callback; the scripted service
                  // answers by path, so a fixed signature will do.
                  return payment::Params{{"order_no", orderNo}, {"signature", "x"}};
              },
              [this](const std::string& orderNo, int state) {
                  finished_.emplace_back(orderNo, state);
              }) {}

    // The poll clock reaches the interval; then the answer is waited for.
    void PollOnce() {
        // One step of a full interval is enough to send a query, provided the poller is running
        // and no earlier query is still out.
        poller_.Tick(PaymentPagePoller::kInterval);
        ASSERT_TRUE(poller_.InFlight());
        Settle();
    }
    void Settle() {
        ASSERT_TRUE(test::RunFramesUntil(engine_, [&] { return !poller_.InFlight(); }));
    }
    // Frames of poll time with the network served between them.
    void Advance(float seconds) {
        // A quarter is exact in binary, so the steps add up without rounding: Advance(1.0f) makes
        // four ticks.
        for (float t = 0; t < seconds; t += 0.25f) {
            poller_.Tick(0.25f);
            engine_.Tick(1.0 / 60.0);
            net::HttpSystem::Client().Wait(2);
        }
    }

    Engine engine_;
    test::FakePaymentService service_;
    std::vector<std::pair<std::string, int>> finished_;
    // Declared last because its construction needs the service's address and its callback writes
    // to finished_; both are built before it and outlive it.
    PaymentPagePoller poller_;
};

// States 2, 3 and 9 are final: one report, and polling stops. With 0, 1, 4 and 5 it goes on
// without a report. A state sent as a string counts like the number.
TEST_F(PaymentPagePollerTest, AFinalStateEndsPollingWithOneReportOtherStatesKeepIt) {
    struct Case {
        std::string state;
        int final;  // the reported state, -1 for none
    };
    for (const Case& c : std::vector<Case>{{"3", 3},
                                           {"2", 2},
                                           {"9", 9},
                                           {"\"3\"", 3},
                                           {"0", -1},
                                           {"1", -1},
                                           {"4", -1},
                                           {"5", -1}}) {
        SCOPED_TRACE(c.state);
        finished_.clear();
        service_.Set(kQueryPath, {200, StateAnswer(c.state)});
        const size_t before = service_.Count();
        poller_.Start(kOrder);
        // Half a second short of the interval, which must not send anything yet.
        poller_.Tick(PaymentPagePoller::kInterval - 0.5f);
        EXPECT_FALSE(poller_.InFlight()) << "polled before the interval";
        PollOnce();
        Advance(PaymentPagePoller::kInterval);
        Settle();
        if (c.final >= 0) {
            EXPECT_EQ(finished_, (std::vector<std::pair<std::string, int>>{{kOrder, c.final}}));
            EXPECT_FALSE(poller_.Running());
            EXPECT_EQ(service_.Count() - before, 1u) << "polled again after a final state";
        } else {
            EXPECT_TRUE(finished_.empty());
            EXPECT_TRUE(poller_.Running());
            // One query from PollOnce and one from the further interval of Advance.
            EXPECT_EQ(service_.Count() - before, 2u);
        }
        poller_.Stop();
    }
}

// Each answer is unusable for one reason, among them a good body under HTTP 500, a state too large
// for 64 bits and a final state that belongs to another order. None may be reported or stop the
// polling.
TEST_F(PaymentPagePollerTest, AnswersThatFailOrMakeNoSenseAreIgnoredAndTheNextPollAsksAgain) {
    poller_.Start(kOrder);
    for (const Answer& answer : std::vector<Answer>{
             {500, StateAnswer("3")},
             {200, "<html>Service unavailable</html>"},
             {200, ""},
             {200, R"({"info":"","status":0,"data":{},"error":{"error_msg":"Order not found"}})"},
             {200, R"({"status":1,"data":{"order_no":"ORD-7"}})"},
             {200, StateAnswer("\"paid\"")},
             {200, StateAnswer("\"99999999999999999999\"")},
             {200, StateAnswer("3", "ORD-8")},
         }) {
        SCOPED_TRACE(answer.body);
        service_.Set(kQueryPath, answer);
        // Also proves that the previous bad answer did not end the polling, since PollOnce fails
        // if no query goes out.
        PollOnce();
        EXPECT_TRUE(finished_.empty());
        EXPECT_TRUE(poller_.Running());
    }
    service_.Set(kQueryPath, {200, StateAnswer("3")});
    PollOnce();
    EXPECT_EQ(finished_, (std::vector<std::pair<std::string, int>>{{kOrder, 3}}));
    const auto requests = service_.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().params.find("order_no")->second, kOrder);
}

TEST_F(PaymentPagePollerTest, OneQueryIsInFlightAtMostAndNothingComesAfterStop) {
    // The delay keeps the first query out while the clock runs on and while Stop is called.
    service_.Set(kQueryPath, {200, StateAnswer("3"), 600});
    poller_.Start(kOrder);
    poller_.Tick(PaymentPagePoller::kInterval);
    ASSERT_TRUE(poller_.InFlight());
    // Many intervals pass while the answer is held: still the one query.
    for (int i = 0; i < 12; ++i) poller_.Tick(PaymentPagePoller::kInterval);
    poller_.Stop();
    // Stop does not clear the query that is out; InFlight turns false only once its answer has
    // come in and been dropped.
    Settle();
    EXPECT_EQ(service_.Count(), 1u);
    EXPECT_TRUE(finished_.empty()) << "an answer that came after Stop was reported";
    Advance(3 * PaymentPagePoller::kInterval);
    EXPECT_FALSE(poller_.InFlight());
    EXPECT_EQ(service_.Count(), 1u);

    // A new start waits for a query of the old one still out, then polls its own order.
    poller_.Start(kOrder);
    poller_.Tick(PaymentPagePoller::kInterval);
    poller_.Stop();
    poller_.Start("ORD-8");
    poller_.Tick(PaymentPagePoller::kInterval);
    Settle();
    // The first part made one query and the restarted ORD-7 the second. The tick for ORD-8 sent
    // none, because that second query was still out, and its late answer is not reported for
    // either order.
    EXPECT_EQ(service_.Count(), 2u);
    EXPECT_TRUE(finished_.empty());
    service_.Set(kQueryPath, {200, StateAnswer("9", "ORD-8")});
    PollOnce();
    EXPECT_EQ(finished_, (std::vector<std::pair<std::string, int>>{{"ORD-8", 9}}));
}

}  // namespace
}  // namespace hl
