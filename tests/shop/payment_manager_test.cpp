/*
 * Drives a Shop_PaymentManager against a scripted payment service and checks the orders it sends,
 * how it reads the answers and when the gem pack is granted. A test scripts an answer for a path,
 * starts an order or a query on the manager, and lets Serve run engine frames until the answer has
 * been handled. It then compares three records: the requests the service received, the notices and
 * calls the view noted, and the number of grants. Prefs and Settings are static state shared
 * between tests, so the fixture opens or resets them around each test; the PaidOrders test opens
 * and closes the store itself.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/store/Prefs.h"
#include "shop/PaidOrders.h"
#include "shop/PaymentCipher.h"
#include "shop/Shop_PaymentManager.h"
#include "support/LogCapture.h"
#include "support/PaymentFakes.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using Answer = test::FakePaymentService::Answer;

constexpr const char* kAppKey = "A1f7C8v4E5h8X5n1";
// This secret, the decryption key and the card number are long and distinctive, so the fixture's
// teardown can search all captured text for them.
constexpr const char* kSecret = "S3rp1yP7og2zpQ2cE0nn3dV8ne3lfW5c";
constexpr const char* kDecryptKey = "8461937205517342";
constexpr const char* kCardNumber = "4111111111111111";
// Three digits can turn up by chance in a timestamp or a nonce, so the teardown looks for the
// quoted field name and not for this value.
constexpr const char* kCvc = "737";

const char* const kPayPalPath = "/api/v1/payments/paypal";
const char* const kCardPath = "/api/v1/payments/credit_card";
const char* const kCashAppPath = "/api/v1/payments/citcon_cashapp";
const char* const kQueryPath = "/api/v1/client/orders/query";

// One grant adds 100 to the stored "Gem" count. The price is a float on purpose of the amount
// check: widened to double, 4.99f would print as 4.989999771118164, while the order body has to
// say 4.99.
ProductData GemPack() { return {"Gem_100", "", true, "Gem", 100, 4.99f}; }

// Passed with PayPal and Cash App orders too, where the expected key lists show that none of the
// card fields may be sent.
const Shop_PaymentManager::InputData kCard = {{"FirstName", "Zoe"},
                                              {"LastName", "Quinn"},
                                              {"Email", "zoe@example.com"},
                                              {"CardNumber", kCardNumber},
                                              {"CVC", kCvc},
                                              {"Year", "2030"},
                                              {"Month", "7"},
                                              {"Address", "1 Road"}};

std::string PageAnswer(const std::string& orderNo) {
    return R"({"info":"ok","status":1,"data":{"url":"http://pay.test/page?o=)" + orderNo +
           R"(","order_no":")" + orderNo + R"("}})";
}
// The outer status says that the query itself worked; the inner one is the state of the order.
// QueryAnswer(3, "paypal") gives {"status":1,"data":{"status":3,"source_group":"paypal"}}, a
// PayPal order that succeeded.
std::string QueryAnswer(int state, const std::string& group) {
    return R"({"status":1,"data":{"status":)" + std::to_string(state) + R"(,"source_group":")" +
           group + R"("}})";
}

// Holds one engine, one service and one manager per test. Members are built in the order of their
// declaration and destroyed in reverse, so logs_ exists before and after all the others, and the
// temporary directory outlives the engine. The destructor's body runs while all of them still
// exist, which lets it read the logs and the view before it closes the store.
class PaymentManagerTest : public ::testing::Test {
  protected:
    PaymentManagerTest() {
        // The store is opened before the manager is created and lies in this fixture's own
        // directory, under a path that the restart test opens a second time.
        Prefs::Open(dir_.path() / "prefs.db");
        pay_ = NewManager();
    }
    ~PaymentManagerTest() override {
        // Whatever happened, no card data or key reached a log line or a notice.
        std::string text;
        // All six levels are gathered, so a secret that shows up only in a trace line fails the
        // test as well.
        for (const char* level : {"trace", "debug", "info", "warning", "error", "critical"})
            for (const auto& line : logs_.Lines(level)) text += line + "\n";
        for (const auto& notice : view_.allNotices) text += notice + "\n";
        for (const char* secret : {kCardNumber, kSecret, kDecryptKey})
            EXPECT_EQ(text.find(secret), std::string::npos) << secret << " leaked:\n" << text;
        EXPECT_EQ(text.find("\"cvc\""), std::string::npos);
        Prefs::Close();
        // Drops the half-second network timeout that OrderAnswerBranches loads; left in place, it
        // would apply to the tests that run after it in the same process.
        Settings::Reset();
    }

    // Builds a manager that is ready to take an order: settings, view and granter are in place
    // before OpenPayment picks the product. Tests that act out a restart destroy the old object
    // and call this again, which gives a manager without the old one's memory but on the same
    // store.
    Shop_PaymentManager* NewManager() {
        auto* m = engine_.CreateObject("Payment")->AddComponent<Shop_PaymentManager>();
        m->settings = {service_.ApiUrl(), "help@example.com", kAppKey, kSecret, kDecryptKey};
        m->view = &view_;
        m->granter = &granter_;
        m->OpenPayment(GemPack());
        return m;
    }
    // Runs frames until the service has seen `requests` requests and their answers are handled.
    void Serve(size_t requests) {
        // The count is the service's total since it was built, not the number of new requests, so
        // callers pass the current count plus what they expect. A failed ASSERT leaves only this
        // helper, and the calling test runs on.
        ASSERT_TRUE(test::RunFramesUntil(engine_, [&] { return service_.Count() >= requests; }));
        // A request that has reached the service has not yet been answered at the client, so the
        // wait goes on until no request is pending.
        ASSERT_TRUE(test::RunFramesUntil(
            engine_, [&] { return net::HttpSystem::Client().PendingCount() == 0; }));
        // Two more frames leave room for work that follows an answer on a later frame.
        engine_.RunFrames(2);
    }
    nlohmann::ordered_json Body(size_t index) {
        return nlohmann::ordered_json::parse(service_.Requests().at(index).body);
    }
    // Accepts a PayPal order with a page for `orderNo`.
    void OpenPayPalPage(const std::string& orderNo) {
        // The scripted answer stays in place after this helper returns, and the manager is left
        // with its page open and isPaying set. A test has to end that payment before it can start
        // another one.
        service_.Set(kPayPalPath, {200, PageAnswer(orderNo)});
        pay_->initPayment(payment::kPayPal);
        Serve(service_.Count() + 1);
        ASSERT_TRUE(pay_->HasPage());
    }
    int StoredGems() { return Prefs::GetInt("Gem"); }

    test::LogCapture logs_;
    test::TempDir dir_;
    Engine engine_;
    test::FakePaymentService service_;
    test::RecordingView view_;
    test::StoreGranter granter_;
    // Points to a component that lives in engine_. After its game object is destroyed the pointer
    // must not be used until NewManager has supplied a new one.
    Shop_PaymentManager* pay_ = nullptr;
};

// For each order type, presses twice and checks the single request that results: path, headers,
// exact key order, amount, signature and, for Cash App, the nested device data.
TEST_F(PaymentManagerTest, EachOrderTypeSendsItsFieldsInOrderSignedAndADoublePressSendsOne) {
    const struct {
        int type;
        const char* path;
        std::vector<std::string> keys;
    } cases[] = {
        {payment::kCard,
         kCardPath,
         {"timestamp",   "nonce",      "app_key",  "app_user_id", "app_order_id", "callback_url",
          "currency",    "country",    "amount",   "first_name",  "last_name",    "email",
          "card_number", "cvc",        "year",     "month",       "address",      "state",
          "app_data",    "app_remake", "signature"}},
        {payment::kPayPal,
         kPayPalPath,
         {"app_order_id", "currency", "amount", "country", "state", "app_key", "app_user_id",
          "timestamp", "nonce", "app_data", "app_remake", "callback_url", "signature"}},
        {payment::kCashApp,
         kCashAppPath,
         {"timestamp", "nonce", "app_key", "app_user_id", "app_order_id", "currency", "amount",
          "callback_url", "app_data", "signature"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A refusal ends the payment without opening a page, which clears isPaying and lets the
        // next row start its own order.
        service_.Set(c.path, {200, R"({"status":0,"error":{"error_msg":"No"}})"});
        const size_t before = service_.Count();
        pay_->initPayment(c.type, &kCard);
        pay_->initPayment(c.type, &kCard);  // ignored: the first is under way
        EXPECT_TRUE(pay_->isPaying);
        // Serve waits for at least one new request; the exact comparison after it catches a second
        // one, which would make the count before + 2.
        Serve(before + 1);
        ASSERT_EQ(service_.Count(), before + 1);
        const auto sent = service_.Requests().back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.path, c.path);
        EXPECT_EQ(sent.contentType, "application/json");
        EXPECT_EQ(sent.authorization, "");
        // ordered_json keeps the keys as they were sent. Plain nlohmann::json would sort them by
        // name, and the comparison of the order would mean nothing.
        auto body = nlohmann::ordered_json::parse(sent.body);
        std::vector<std::string> keys;
        for (const auto& [key, value] : body.items()) keys.push_back(key);
        EXPECT_EQ(keys, c.keys);
        // Searched in the raw text because parsing would hide how the number was written. The
        // comma at the end matters: it rules out extra digits after 4.99.
        EXPECT_NE(sent.body.find("\"amount\":4.99,"), std::string::npos) << sent.body;
        EXPECT_EQ(body["app_key"], kAppKey);
        EXPECT_EQ(body["app_user_id"], Shop_PaymentManager::UDID());
        EXPECT_EQ(body["callback_url"], service_.ApiUrl());
        EXPECT_TRUE(body["timestamp"].is_number_integer());
        const std::string signature = body["signature"];
        // The signature covers the other fields only, so it has to come out of the body before the
        // expected value is computed.
        body.erase("signature");
        EXPECT_EQ(signature, payment::GetSignature(body, kSecret));
        if (c.type == payment::kCard) {
            EXPECT_EQ(body["card_number"], kCardNumber);
            EXPECT_EQ(body["cvc"], kCvc);
            EXPECT_EQ(body["month"], "7");
        }
        if (c.type == payment::kCashApp) {
            // app_data is a string that holds JSON text, so it takes a second parse to reach the
            // device fields.
            const auto device = nlohmann::ordered_json::parse(body["app_data"].get<std::string>());
            std::vector<std::string> deviceKeys;
            for (const auto& [key, value] : device.items()) deviceKeys.push_back(key);
            EXPECT_EQ(deviceKeys, (std::vector<std::string>{"is_organic", "device_platform",
                                                            "device_system", "device_id"}));
            EXPECT_EQ(device["is_organic"], 0);
            EXPECT_EQ(device["device_id"], Shop_PaymentManager::UDID());
            EXPECT_EQ(body["app_data"], device.dump());  // compact
        }
        EXPECT_FALSE(pay_->isPaying);
    }
}

// Each row has one thing wrong: the first two change the address, the last two blank one key. In
// the address column nullptr stands for the fake service's own address, while "" is really passed
// on as an empty one. The refusal has to come before the loading display and before a request is
// made.
TEST_F(PaymentManagerTest, NoOrderGoesOutInTheClearOrWithoutItsKeys) {
    const struct {
        const char* address;
        const char* appKey;
        const char* secret;
    } cases[] = {{"http://pay.example/api/v1/", kAppKey, kSecret},
                 {"", kAppKey, kSecret},
                 {nullptr, "", kSecret},
                 {nullptr, kAppKey, ""}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        view_.Reset();
        pay_->settings.PayUrl = c.address ? c.address : service_.ApiUrl();
        pay_->settings.App_Key = c.appKey;
        pay_->settings.Secret_Key = c.secret;
        pay_->initPayment(payment::kCard, &kCard);
        // Serve would wait for a request that must not come, so a few plain frames give a wrongly
        // sent one the chance to show up.
        engine_.RunFrames(3);
        EXPECT_EQ(service_.Count(), 0u);
        EXPECT_FALSE(pay_->isPaying);
        EXPECT_EQ(view_.loadingShown, 0);
        ASSERT_EQ(view_.notices.size(), 1u);
        EXPECT_EQ(view_.notices[0], std::make_pair(std::string("Payment service unavailable"), 0));
    }
}

// Runs one order per row and compares what the player sees, what is granted and whether the
// payment stays under way. Text that is no JSON, text enciphered with another key, an HTTP error,
// a timeout and an accepted order without its page all end in the same "Network Error" notice,
// with the overlay closed and nothing granted.
TEST_F(PaymentManagerTest, OrderAnswerBranches) {
    // Half a second keeps the timeout row short: its answer is scripted with a delay of 3000, well
    // past this limit.
    Settings::LoadFromString("[network]\ntimeout_seconds = 0.5\n", "test.toml");
    const std::string pageAnswer = PageAnswer("P7");
    const struct {
        const char* name;
        int type;
        Answer answer;
        std::vector<std::pair<std::string, int>> notices;
        bool page;
        // Serves twice: as the number of packs granted and as the number of times the success
        // callback runs.
        int grants;
        bool overlayClosed;
        // True only for the card answer whose step is not "complete": the manager then asks about
        // the order by itself, which makes two requests in place of one.
        bool queried;
    } cases[] = {
        {"refused",
         payment::kPayPal,
         {200, R"({"status":0,"error":{"error_msg":"Card declined"}})"},
         {{"Card declined", 0}},
         false,
         0,
         true,
         false},
        {"paypal page", payment::kPayPal, {200, pageAnswer}, {}, true, 0, false, false},
        {"cash app page", payment::kCashApp, {200, pageAnswer}, {}, true, 0, false, false},
        {"enciphered page",
         payment::kCashApp,
         {200, EncipherAnswer(pageAnswer, kDecryptKey)},
         {},
         true,
         0,
         false,
         false},
        {"card verification page", payment::kCard, {200, pageAnswer}, {}, true, 0, false, false},
        {"card complete",
         payment::kCard,
         {200, R"({"status":1,"data":{"step":"complete","order_no":"C1"}})"},
         {{"Payment Succeed", 1}},
         false,
         1,
         true,
         false},
        {"card not complete",
         payment::kCard,
         {200, R"({"status":1,"data":{"step":"pending","order_no":"C2"}})"},
         {},
         false,
         0,
         false,
         true},
        {"accepted without its page",
         payment::kPayPal,
         {200, R"({"status":1,"data":{}})"},
         {{"Network Error", 0}},
         false,
         0,
         true,
         false},
        {"garbage",
         payment::kPayPal,
         {200, "<html>oops</html>"},
         {{"Network Error", 0}},
         false,
         0,
         true,
         false},
        {"wrong key",
         payment::kCashApp,
         {200, EncipherAnswer(pageAnswer, "0000000000000000")},
         {{"Network Error", 0}},
         false,
         0,
         true,
         false},
        {"http error",
         payment::kPayPal,
         {500, R"({"status":1})"},
         {{"Network Error", 0}},
         false,
         0,
         true,
         false},
        {"timeout",
         payment::kPayPal,
         {200, pageAnswer, 3000},
         {{"Network Error", 0}},
         false,
         0,
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row that opened a page leaves the payment under way, and the next initPayment would be
        // ignored like a double press. Closing first gives each row a fresh start.
        pay_->ClosePayment();
        pay_->OpenPayment(GemPack());
        // Comes after ClosePayment and OpenPayment so that their own calls on the view do not
        // count towards the row.
        view_.Reset();
        service_.Set(kQueryPath, {200, QueryAnswer(1, "card")});
        const char* path = c.type == payment::kCard     ? kCardPath
                           : c.type == payment::kPayPal ? kPayPalPath
                                                        : kCashAppPath;
        service_.Set(path, c.answer);
        const size_t before = service_.Count();
        const int grantsBefore = granter_.grants;
        int successes = 0, errors = 0;
        // The callbacks refer to counters that belong to this turn of the loop, so they are set
        // anew for each row.
        pay_->onPaymentSuccessd = [&] { ++successes; };
        pay_->onPaymentError = [&] { ++errors; };
        pay_->initPayment(c.type, &kCard);
        Serve(before + (c.queried ? 2 : 1));
        // Works on a copy, because the notice from the follow-up query is checked apart and then
        // removed. For order C2 the list holds only "Order Processing", so after the clear it
        // matches the row's empty list.
        auto notices = view_.notices;
        if (c.queried) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0], (std::pair<std::string, int>{"Order Processing", 2}));
            notices.clear();
            const auto query = service_.Requests().back();
            EXPECT_EQ(query.path, kQueryPath);
            EXPECT_EQ(query.params.find("order_no")->second, "C2");
            // An unfinished card step calls the error callback once, even though the order may
            // still be paid later.
            EXPECT_EQ(errors, 1);
        }
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(pay_->HasPage(), c.page);
        EXPECT_EQ(view_.pages.size(), c.page ? 1u : 0u);
        EXPECT_EQ(granter_.grants - grantsBefore, c.grants);
        EXPECT_EQ(successes, c.grants);
        EXPECT_EQ(view_.overlayHidden > 0, c.overlayClosed);
        EXPECT_GE(view_.blackHidden, 1);
        EXPECT_GE(view_.loadingClosed, 1);
        EXPECT_EQ(pay_->isPaying, c.page);  // only a page keeps the payment under way
        if (c.page) {
            // The stored number is what a later query uses when the page is closed or fails to
            // load, so it has to be saved as soon as the page opens.
            EXPECT_EQ(Prefs::GetString("order_no"), "P7");
            EXPECT_EQ(Prefs::GetString("currentPay_url"), "http://pay.test/page?o=P7");
        }
    }
}

// Asks about orders this manager never placed. In state 3 that grants a Cash App order but not a
// PayPal one, although both show "Order Succeed". States 4, 5, 9 and the unlisted 7 give no notice
// and are visible only in the log.
TEST_F(PaymentManagerTest, QueryStatesAndTheirNotices) {
    const struct {
        const char* answer;
        std::vector<std::pair<std::string, int>> notices;
        const char* log;
        int grants;
    } cases[] = {
        {R"({"status":1,"data":{"status":0}})", {{"Order Created", 2}}, "订单刚刚创建", 0},
        {R"({"status":1,"data":{"status":1}})", {{"Order Processing", 2}}, "订单正在处理", 0},
        {R"({"status":1,"data":{"status":2}})", {{"Order Failed", 2}}, "订单处理失败", 0},
        {R"({"status":1,"data":{"status":3,"source_group":"citcon_cashapp"}})",
         {{"Order Succeed", 2}},
         "订单处理成功",
         1},
        {R"({"status":1,"data":{"status":3,"source_group":"paypal"}})",
         {{"Order Succeed", 2}},
         "订单处理成功",
         0},
        {R"({"status":1,"data":{"status":4}})", {}, "订单退款处理中", 0},
        {R"({"status":1,"data":{"status":5}})", {}, "订单退款成功", 0},
        {R"({"status":1,"data":{"status":9}})", {}, "订单取消", 0},
        {R"({"status":1,"data":{"status":7}})", {}, "CheckOrderStatus Response", 0},
        {R"({"status":0,"error":{"error_msg":"Unknown order"}})",
         {{"Unknown order", 0}},
         "CheckOrderStatus Response",
         0},
        {"Network Error", {{"Network Error", 0}}, "CheckOrderStatus Response", 0},
    };
    int order = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        view_.Reset();
        service_.Set(kQueryPath, {200, c.answer});
        const int grantsBefore = granter_.grants;
        // A new number for each row, Q1, Q2 and so on, keeps a grant in one row from blocking a
        // grant in another through the mark of an order already paid out.
        const std::string orderNo = "Q" + std::to_string(++order);
        pay_->CheckOrderStatus(orderNo);
        Serve(service_.Count() + 1);
        EXPECT_EQ(view_.notices, c.notices);
        EXPECT_EQ(granter_.grants - grantsBefore, c.grants);
        bool logged = false;
        for (const auto& line : logs_.Lines("info"))
            logged = logged || line.find(c.log) != std::string::npos;
        EXPECT_TRUE(logged) << c.log;
        const auto query = service_.Requests().back();
        EXPECT_EQ(query.method, "GET");
        EXPECT_EQ(query.path, kQueryPath);
        EXPECT_EQ(query.params.find("order_no")->second, orderNo);
    }
    // The query's fields, signed with the timestamp as text; an empty number reads the store.
    Prefs::SetString("order_no", "stored 1");
    // The stored number contains a space, so this also shows that the value is escaped in the
    // address and arrives unchanged at the service.
    pay_->CheckOrderStatus("");
    Serve(service_.Count() + 1);
    const auto query = service_.Requests().back();
    std::map<std::string, std::string> params(query.params.begin(), query.params.end());
    EXPECT_EQ(params["order_no"], "stored 1");
    EXPECT_EQ(params["app_user_id"], Shop_PaymentManager::UDID());
    EXPECT_EQ(params["app_key"], kAppKey);
    // Five signed fields and the signature; a further field would go out unsigned and fails here.
    EXPECT_EQ(params.size(), 6u);
    payment::Params signing = payment::Params::object();
    for (const char* key : {"order_no", "app_user_id", "timestamp", "nonce", "app_key"})
        signing[key] = params[key];
    EXPECT_EQ(params["signature"], payment::GetSignature(signing, kSecret));
}

// The manager recognises the end of a payment by a piece of text anywhere in the address, so
// "paypal/return" counts even inside a query string, while "card/success" matches nothing. Cancel
// and error addresses end the payment without a query; success addresses lead to one, and only its
// answer grants.
TEST_F(PaymentManagerTest, PageAddressesEndThePayment) {
    const struct {
        const char* url;
        std::vector<std::pair<std::string, int>> notices;
        bool ends;
        bool queried;
    } cases[] = {
        {"http://pay.test/paypal/success?token=1",
         {{"Payment Succeed", 1}, {"Order Succeed", 2}},
         true,
         true},
        {"http://pay.test/back?next=paypal/return",
         {{"Payment Succeed", 1}, {"Order Succeed", 2}},
         true,
         true},
        {"http://pay.test/paypal/cancel", {{"Payment Canceled", 0}}, true, false},
        {"http://pay.test/payment/cancel", {{"Payment Canceled", 0}}, true, false},
        {"http://pay.test/paypal/error", {{"Payment Failed", 0}}, true, false},
        {"http://pay.test/payment/error", {{"Payment Failed", 0}}, true, false},
        {"http://pay.test/card/success", {}, false, false},
        {"", {}, false, false},
    };
    service_.Set(kQueryPath, {200, QueryAnswer(3, "paypal")});
    int order = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::string orderNo = "P" + std::to_string(++order);
        OpenPayPalPage(orderNo);
        view_.Reset();
        const size_t before = service_.Count();
        const int grantsBefore = granter_.grants;
        pay_->OnPageStarted(c.url);
        pay_->OnPageFinished(200, c.url);  // a closed page reports nothing more
        // Rows without a query skip this wait; the two frames that follow give an unwanted request
        // time to appear before the count is compared.
        if (c.queried) Serve(before + 1);
        engine_.RunFrames(2);
        EXPECT_EQ(service_.Count() - before, c.queried ? 1u : 0u);
        EXPECT_EQ(view_.notices, c.notices);
        // A success address grants once the service confirms that order.
        EXPECT_EQ(granter_.grants - grantsBefore, c.queried ? 1 : 0);
        EXPECT_EQ(pay_->HasPage(), !c.ends);
        EXPECT_EQ(pay_->isPaying, !c.ends);
        // An address that ends nothing leaves the page open, and the next row could not place its
        // order.
        if (!c.ends) pay_->ClosePayment();
    }

    // A success address the service does not confirm grants nothing.
    OpenPayPalPage("P-forged");
    service_.Set(kQueryPath, {200, QueryAnswer(0, "paypal")});
    const int grantsBefore = granter_.grants;
    // The text in the query string is enough to set off the confirming query, whatever the host.
    // The grant depends on the state that comes back, which is 0 here.
    pay_->OnPageStarted("http://evil.test/?x=paypal/success");
    Serve(service_.Count() + 1);
    EXPECT_EQ(granter_.grants, grantsBefore);
}

// Both ways of leaving a page early ask the service about the order saved when the page opened,
// since the player may have paid already. Closing counts as a cancel, a load error as an error.
TEST_F(PaymentManagerTest, ClosingThePageOrALoadErrorQueriesTheStoredOrder) {
    service_.Set(kQueryPath, {200, QueryAnswer(2, "paypal")});
    int cancels = 0, errors = 0;
    pay_->onPaymentCanceld = [&] { ++cancels; };
    pay_->onPaymentError = [&] { ++errors; };
    OpenPayPalPage("P1");
    EXPECT_TRUE(pay_->OnShouldClose());
    Serve(service_.Count() + 1);
    EXPECT_FALSE(pay_->HasPage());
    EXPECT_FALSE(pay_->isPaying);
    EXPECT_EQ(service_.Requests().back().params.find("order_no")->second, "P1");
    OpenPayPalPage("P2");
    pay_->OnLoadingErrorReceived(-2, "unreachable");
    Serve(service_.Count() + 1);
    EXPECT_EQ(service_.Requests().back().params.find("order_no")->second, "P2");
    EXPECT_EQ(cancels, 1);
    // Two queries came back with state 2 and the load error happened once. A total of 1 shows that
    // a failed order state does not call the error callback.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(view_.notices.back(), (std::pair<std::string, int>{"Order Failed", 2}));
    EXPECT_EQ(granter_.grants, 0);
}

// Reports the same three orders again and again, through page address, order answer, query and a
// restart, and expects one grant for each.
TEST_F(PaymentManagerTest, AnOrderIsGrantedOnceAcrossPageQueryAndRestart) {
    // PayPal: the success address, then its confirming query, then a repeated query.
    service_.Set(kQueryPath, {200, QueryAnswer(3, "paypal")});
    OpenPayPalPage("P1");
    pay_->OnPageStarted("http://pay.test/paypal/success");
    Serve(service_.Count() + 1);
    pay_->CheckOrderStatus("P1");
    Serve(service_.Count() + 1);
    EXPECT_EQ(granter_.grants, 1);

    // Cash App: the query grants; asking again does not.
    service_.Set(kCashAppPath, {200, PageAnswer("C1")});
    pay_->initPayment(payment::kCashApp);
    Serve(service_.Count() + 1);
    service_.Set(kQueryPath, {200, QueryAnswer(3, "citcon_cashapp")});
    // Closing the page sends the query for the stored number C1; its answer brings the first Cash
    // App grant.
    pay_->OnShouldClose();
    Serve(service_.Count() + 1);
    pay_->CheckOrderStatus("C1");
    Serve(service_.Count() + 1);
    EXPECT_EQ(granter_.grants, 2);

    // A card whose completion the service reports twice.
    service_.Set(kCardPath, {200, R"({"status":1,"data":{"step":"complete","order_no":"K1"}})"});
    // Both turns receive a "complete" answer for K1, so the second must find the order already
    // granted. The pack is opened again each time, as a player would do.
    for (int i = 0; i < 2; ++i) {
        pay_->OpenPayment(GemPack());
        pay_->initPayment(payment::kCard, &kCard);
        Serve(service_.Count() + 1);
    }
    // ... and then confirms in a query.
    service_.Set(kQueryPath, {200, QueryAnswer(3, "credit_card")});
    pay_->CheckOrderStatus("K1");
    Serve(service_.Count() + 1);
    EXPECT_EQ(granter_.grants, 3);
    // Three orders at 100 gems each: P1, C1 and K1.
    EXPECT_EQ(StoredGems(), 300);

    // Restart: a new store session and a new client still know the granted orders.
    engine_.Destroy(&pay_->gameObject());
    engine_.RunFrames(1);
    // Reopening the same file leaves only what was really saved, so the marks and the 300 gems
    // below cannot come from memory.
    Prefs::Close();
    Prefs::Open(dir_.path() / "prefs.db");
    EXPECT_EQ(StoredGems(), 300);
    for (const char* orderNo : {"P1", "C1", "K1"}) EXPECT_TRUE(payment::WasGranted(orderNo));
    pay_ = NewManager();
    service_.Set(kQueryPath, {200, QueryAnswer(3, "citcon_cashapp")});
    // This group is granted even for orders the manager did not place, so nothing but the stored
    // mark keeps C1 from paying out again.
    pay_->CheckOrderStatus("C1");
    Serve(service_.Count() + 1);
    // The card path still answers "complete" for K1, which makes this the third such report for
    // that order.
    pay_->initPayment(payment::kCard, &kCard);
    Serve(service_.Count() + 1);
    EXPECT_EQ(granter_.grants, 3);
    EXPECT_EQ(StoredGems(), 300);
}

// A succeeded order is granted if this manager placed it, whatever group the service names, or if
// the group is "citcon_cashapp". Each row places an order, or skips that step, while the service
// reports it as processing; then the state turns to 3 and the row asks again.
TEST_F(PaymentManagerTest, AConfirmedOrderGrantsWhenAcceptedInThisRunOrFromCashApp) {
    const struct {
        const char* name;
        int type;            // 0: never ordered by this client, asked about directly
        const char* answer;  // the order answer; none: a page for the order
        bool restarted;      // a new client asks after the one that ordered has gone
        const char* group;
        int grants;
    } cases[] = {
        // A card paid on its verification page.
        {"card page", payment::kCard, nullptr, false, "credit_card", 1},
        // A card still being processed, confirmed by a later query.
        {"card pending", payment::kCard, R"({"status":1,"data":{"step":"wait","order_no":"K9"}})",
         false, "credit_card", 1},
        {"cash app", payment::kCashApp, nullptr, false, "citcon_cashapp", 1},
        // The pack follows the order, whatever channel the service names.
        {"cash app order reported as another group", payment::kCashApp, nullptr, false, "paypal",
         1},
        // Paid on the page, closed before the return address loaded.
        {"paypal closed", payment::kPayPal, nullptr, false, "paypal", 1},
        {"paypal order of an earlier run", payment::kPayPal, nullptr, true, "paypal", 0},
        {"paypal order asked about directly", 0, nullptr, false, "paypal", 0},
        {"card order asked about directly", 0, nullptr, false, "credit_card", 0},
        // Cash App orders are granted whoever asks (the pack on the overlay).
        {"cash app order asked about directly", 0, nullptr, false, "citcon_cashapp", 1},
    };
    int order = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer of the K9 row has its number written into it, so the query must use the same
        // one. The other rows get O1, O2 and so on.
        const std::string orderNo = c.answer ? "K9" : "O" + std::to_string(++order);
        const int grantsBefore = granter_.grants;
        pay_->OpenPayment(GemPack());
        if (c.type != 0) {
            const char* path = c.type == payment::kCard     ? kCardPath
                               : c.type == payment::kPayPal ? kPayPalPath
                                                            : kCashAppPath;
            service_.Set(path, {200, c.answer ? c.answer : PageAnswer(orderNo)});
            // State 1 keeps the queries sent during the order step from granting early, so a grant
            // can only come from the last query.
            service_.Set(kQueryPath, {200, QueryAnswer(1, c.group)});
            pay_->initPayment(c.type, &kCard);
            // The pending card answer makes the manager send its own query, hence two requests. A
            // page row sends one here and its query only when the page is closed.
            Serve(service_.Count() + (c.answer ? 2 : 1));
            if (!c.answer) {
                pay_->OnShouldClose();
                Serve(service_.Count() + 1);
            }
            EXPECT_EQ(granter_.grants, grantsBefore);  // not yet confirmed
        }
        if (c.restarted) {
            engine_.Destroy(&pay_->gameObject());
            engine_.RunFrames(1);
            // The order number is still in the store, but the new manager has no record of placing
            // the order, and so the PayPal row expects no grant.
            pay_ = NewManager();
        }
        service_.Set(kQueryPath, {200, QueryAnswer(3, c.group)});
        pay_->CheckOrderStatus(orderNo);
        Serve(service_.Count() + 1);
        EXPECT_EQ(granter_.grants - grantsBefore, c.grants);
        // The notice reports the state of the order and appears in the rows without a grant too.
        EXPECT_EQ(view_.notices.back(), (std::pair<std::string, int>{"Order Succeed", 2}));
    }
    // With no order stored, closing the page asks about the empty order number.
    Prefs::DeleteKey("order_no");
    pay_->OnShouldClose();
    Serve(service_.Count() + 1);
    EXPECT_EQ(service_.Requests().back().params.find("order_no")->second, "");
}

// Tests GrantOrder and WasGranted directly, without a manager or a service.
TEST(PaidOrders, TheMarkCommitsWithTheCurrenciesOrNotAtAll) {
    test::TempDir dir;
    Prefs::Open(dir.path() / "prefs.db");
    test::StoreGranter granter;
    // An empty number is refused and leaves the granter uncalled: the count after three calls is
    // 1, from the first "A1".
    EXPECT_FALSE(payment::GrantOrder("", GemPack(), granter));
    EXPECT_TRUE(payment::GrantOrder("A1", GemPack(), granter));
    EXPECT_FALSE(payment::GrantOrder("A1", GemPack(), granter));
    EXPECT_EQ(granter.grants, 1);
    // The mark and the currencies are one commit.
    Prefs::Close();
    Prefs::Open(dir.path() / "prefs.db");
    EXPECT_TRUE(payment::WasGranted("A1"));
    EXPECT_EQ(Prefs::GetInt("Gem"), 100);
    // The store has to be closed before dir goes out of scope and takes the directory with it.
    Prefs::Close();
}

}  // namespace
}  // namespace hl
