/*
 * Runs a local HTTP service that takes signed order requests, keeps the orders in memory and
 * serves the pages that settle them. Start registers the routes, binds the port and runs the
 * server on its own thread; Handlers then checks the requests, changes the service's state and
 * writes the answers. An order is settled by its card number or by its page, and a query reports
 * its state. Server threads and callers share the orders, nonces and counters, so these are
 * touched under mutex_.
 */
#include "paysvc/PaymentService.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <utility>

#include "paysvc/Pages.h"
#include "paysvc/Requests.h"
#include "paysvc/Signature.h"
#include "platform/crypto/Uuid.h"
#include "shop/PaymentCipher.h"

namespace hl::paysvc {

using Json = nlohmann::ordered_json;

namespace {

struct FaultName_ {
    Fault fault;
    const char* name;
};
// Read in both directions, so ParseFault and FaultName stay inverse. A fault without a row here
// could not be chosen by name and would be reported as "none".
constexpr FaultName_ kFaults[] = {
    {Fault::None, "none"},
    {Fault::Down, "down"},
    {Fault::Slow, "slow"},
    {Fault::Garbage, "garbage"},
    {Fault::HttpError, "http-error"},
    {Fault::Refuse, "refuse"},
    {Fault::WrongKey, "wrong-key"},
    {Fault::PageHang, "page-hang"},
};

// Not JSON, and not Base64 either, so it can only be read as garbage.
constexpr const char* kGarbage = "<html><body>502 Bad Gateway ~ ~ ~ }{</body></html>";

Json Accepted(Json data) {
    return Json{
        {"info", "ok"}, {"status", 1}, {"data", std::move(data)}, {"error", Json::object()}};
}

Json Refused(const std::string& message) {
    return Json{{"info", "refused"},
                {"status", 0},
                {"data", Json::object()},
                {"error", Json{{"error_msg", message}}}};
}

// Binding to port 0 makes the system pick an unused port, and getsockname reads back which one.
// The socket never listens and is closed here, so a connection to that port is refused, which is
// what the Down fault needs.
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace

std::optional<Fault> ParseFault(std::string_view name) {
    for (const auto& entry : kFaults) {
        if (name == entry.name) return entry.fault;
    }
    return std::nullopt;
}

const char* FaultName(Fault fault) {
    for (const auto& entry : kFaults) {
        if (fault == entry.fault) return entry.name;
    }
    return "none";
}

std::optional<PageOutcome> ParsePageOutcome(std::string_view name) {
    if (name == "interactive") return PageOutcome::Interactive;
    if (name == "approve") return PageOutcome::Approve;
    if (name == "cancel") return PageOutcome::Cancel;
    if (name == "error") return PageOutcome::Error;
    return std::nullopt;
}

// The request handlers, with access to the service's state.
struct Handlers {
    PaymentService& s;

    // Applies the API faults; true when the fault has answered instead of the service.
    bool ApiFault(httplib::Response& res) {
        {
            // The lock ends before the switch because Hold takes the same mutex, and one thread
            // must not lock a std::mutex twice. Counting first means that faulted and refused API
            // calls are counted too.
            std::lock_guard lock(s.mutex_);
            ++s.requests_;
        }
        switch (s.config_.fault) {
            case Fault::Slow:
                // Slow only delays: returning false lets the normal answer follow. Refuse and
                // WrongKey fall to the default and take effect later, where the order answer is
                // built.
                s.Hold(s.config_.slowSeconds);
                return false;
            case Fault::Garbage:
                res.set_content(kGarbage, "text/html");
                return true;
            case Fault::HttpError:
                res.status = 500;
                res.set_content("Internal Server Error", "text/plain");
                return true;
            default:
                return false;
        }
    }

    // Refuses a stale or replayed request, as a real service would; otherwise remembers its
    // nonce. Only for requests whose signature holds, so a forged one cannot burn a nonce.
    std::string FreshnessProblem(const Json& params) {
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        // With the clock at 1000 and a window of 300, timestamps 700 to 1300 pass, both ends
        // included.
        const std::optional<int64_t> timestamp = Timestamp(params);
        if (!timestamp || *timestamp < now - kTimestampWindowSeconds ||
            *timestamp > now + kTimestampWindowSeconds) {
            return kStaleRequest;
        }
        std::lock_guard lock(s.mutex_);
        auto& seen = s.nonces_[Text(params, "app_key")];
        // Dropping old nonces keeps the map from growing without end. A nonce stored with
        // timestamp 1300 stays until the clock reaches 1601, and from then on the same request
        // already fails the timestamp check above. The stored time is the request's own, not its
        // arrival, which makes the two limits meet.
        std::erase_if(
            seen, [&](const auto& entry) { return entry.second < now - kTimestampWindowSeconds; });
        if (!seen.emplace(Text(params, "nonce"), *timestamp).second) return kReplayedRequest;
        return {};
    }

    void AnswerOrder(httplib::Response& res, const Json& answer) {
        // A 35-byte answer gets 13 zero bytes to reach 48; a 32-byte one gets none, because of the
        // outer % 16.
        const std::string plain = answer.dump();
        // Enciphered answers are zero-filled to whole cipher blocks, which the client strips.
        const std::string filled = plain + std::string((16 - plain.size() % 16) % 16, '\0');
        // Refusals pass through here as well, so an order error is enciphered just like a success.
        // WrongKey is tested first and therefore enciphers even when encipherOrders is off.
        if (s.config_.fault == Fault::WrongKey) {
            res.set_content(EncipherAnswer(filled, s.wrongKey_), "text/plain");
        } else if (s.config_.encipherOrders) {
            res.set_content(EncipherAnswer(filled, s.config_.decryptKey), "text/plain");
        } else {
            res.set_content(plain, "application/json");
        }
    }

    std::string PageUrl(const std::string& orderNo) const { return s.BaseUrl() + "pay/" + orderNo; }

    // Checks an order request and answers it; `sourceGroup` names the channel.
    void CreateOrder(const httplib::Request& req, httplib::Response& res,
                     const std::vector<std::string>& keys, const std::string& sourceGroup) {
        if (ApiFault(res)) return;
        AnswerOrder(res, OrderAnswer(req.body, keys, sourceGroup));
    }

    // The order of the checks matters: format comes first so that later reads find the members
    // they expect, and the order is stored last, so a refusal leaves none behind. The nonce is
    // spent once FreshnessProblem passes, so a request refused after that needs a new nonce to be
    // tried again.
    Json OrderAnswer(const std::string& body, const std::vector<std::string>& keys,
                     const std::string& sourceGroup) {
        const Json params = Json::parse(body, nullptr, false);
        if (!params.is_object()) return Refused("Invalid request body");
        if (std::string problem = FormatProblem(params, keys); !problem.empty()) {
            return Refused(problem);
        }
        if (Text(params, "app_key") != s.config_.appKey) return Refused("Invalid app_key");
        if (!SignatureValid(params, s.config_.secret)) return Refused("Invalid signature");
        // Placed after the signature check, so a badly signed request still gets its own message
        // under this fault, and before the nonce is stored, so this refusal spends none.
        if (s.config_.fault == Fault::Refuse) return Refused("Payments are not available now");
        if (Text(params, "currency") != "USD") return Refused("Unsupported currency");
        if (params.contains("country") && Text(params, "country") != "US") {
            return Refused("Unsupported country");
        }
        const std::string appUserId = Text(params, "app_user_id");
        if (appUserId.empty()) return Refused("Missing user");
        if (!NonceValid(Text(params, "nonce"))) return Refused("Invalid nonce");
        if (std::string problem = FreshnessProblem(params); !problem.empty()) {
            return Refused(problem);
        }
        if (!AppOrderIdValid(Text(params, "app_order_id"), appUserId)) {
            return Refused("Invalid app_order_id");
        }
        if (sourceGroup == "citcon_cashapp" &&
            !DeviceDataValid(Text(params, "app_data"), appUserId)) {
            return Refused("Invalid app_data");
        }
        if (sourceGroup == "credit_card") {
            if (std::string problem = CardProblem(params); !problem.empty())
                return Refused(problem);
        }

        Order order;
        order.sourceGroup = sourceGroup;
        order.appUserId = appUserId;
        order.appOrderId = Text(params, "app_order_id");
        order.amount = params["amount"].get<double>();
        // The empty order_no holds first place in the ordered JSON; the number is filled in below,
        // once it exists.
        Json data{{"order_no", ""}, {"app_order_id", order.appOrderId}};
        const std::string card = Text(params, "card_number");
        // PayPal and Cash App orders get a page and start in kCreated. Among cards,
        // 4000000000003220 starts as kProcessing with step "verify" and a url, 4000000000000077 as
        // kProcessing without a url, and any other accepted card as kSucceeded at once.
        const bool withPage = sourceGroup != "credit_card" || card == kCardNeedsVerification;
        if (sourceGroup == "credit_card") {
            order.state = card == kCardNeedsVerification || card == kCardProcessing ? kProcessing
                                                                                    : kSucceeded;
            data["step"] = card == kCardNeedsVerification ? "verify"
                           : card == kCardProcessing      ? "processing"
                                                          : "complete";
        }
        {
            // One lock covers the number, the map and the sequence: NewOrderNo changes the counter
            // without locking, and Orders expects each number in the sequence to be in the map.
            std::lock_guard lock(s.mutex_);
            order.orderNo = s.NewOrderNo();
            s.orders_[order.orderNo] = order;
            s.orderSequence_.push_back(order.orderNo);
        }
        data["order_no"] = order.orderNo;
        if (withPage) data["url"] = PageUrl(order.orderNo);
        spdlog::info("paysvc: order {} ({}) state {}", order.orderNo, sourceGroup, order.state);
        return Accepted(std::move(data));
    }

    void Query(const httplib::Request& req, httplib::Response& res) {
        if (ApiFault(res)) return;
        Json params = Json::object();
        for (const auto& [key, value] : req.params) params[key] = value;
        res.set_content(QueryAnswer(params).dump(), "application/json");
    }

    Json QueryAnswer(const Json& params) {
        if (std::string problem = FormatProblem(params, kQueryKeys); !problem.empty()) {
            return Refused(problem);
        }
        if (Text(params, "app_key") != s.config_.appKey) return Refused("Invalid app_key");
        if (!SignatureValid(params, s.config_.secret)) return Refused("Invalid signature");
        if (!NonceValid(Text(params, "nonce"))) return Refused("Invalid nonce");
        if (std::string problem = FreshnessProblem(params); !problem.empty()) {
            return Refused(problem);
        }
        const std::optional<Order> order = s.FindOrder(Text(params, "order_no"));
        // Another user's order gives the same answer as an unknown one, so the reply does not tell
        // whether the number exists.
        if (!order || order->appUserId != Text(params, "app_user_id")) {
            return Refused("Order not found");
        }
        return Accepted(Json{{"order_no", order->orderNo},
                             {"app_order_id", order->appOrderId},
                             {"status", order->state},
                             {"source_group", order->sourceGroup},
                             {"amount", order->amount},
                             {"currency", "USD"}});
    }

    void Page(const std::string& orderNo, httplib::Response& res) {
        if (s.config_.fault == Fault::PageHang) {
            s.Hold(3600);
            return;
        }
        std::optional<Order> order;
        {
            // Opening the page moves a new order to kProcessing; any later state is left alone, so
            // a reload changes nothing. The order is copied so that the page can be built after
            // the lock is released.
            std::lock_guard lock(s.mutex_);
            const auto found = s.orders_.find(orderNo);
            if (found != s.orders_.end()) {
                if (found->second.state == kCreated) found->second.state = kProcessing;
                order = found->second;
            }
        }
        if (!order) return NotFound(res);
        switch (s.config_.page) {
            case PageOutcome::Approve:
                return res.set_redirect("/pay/" + orderNo + "/approve");
            case PageOutcome::Cancel:
                return res.set_redirect("/pay/" + orderNo + "/cancel");
            case PageOutcome::Error:
                return res.set_redirect("/pay/" + orderNo + "/fail");
            case PageOutcome::Interactive:
                res.set_content(PaymentPage(*order), "text/html; charset=utf-8");
                return;
        }
    }

    void PageAction(const std::string& orderNo, const std::string& action, httplib::Response& res) {
        std::optional<Order> order;
        {
            std::lock_guard lock(s.mutex_);
            const auto found = s.orders_.find(orderNo);
            // A finished order keeps its state; the page only leads to its outcome again.
            if (found != s.orders_.end()) {
                // Only states 0 and 1 can move. Approving an order in state 1 makes it 3; a cancel
                // that comes later finds 3 and leaves it.
                int& state = found->second.state;
                if (state == kCreated || state == kProcessing) {
                    state = action == "approve"  ? kSucceeded
                            : action == "cancel" ? kCancelled
                                                 : kFailed;
                }
                order = found->second;
            }
        }
        if (!order) return NotFound(res);
        spdlog::info("paysvc: order {} state {}", order->orderNo, order->state);
        res.set_redirect(action == "approve"  ? ApprovedAddress(*order)
                         : action == "cancel" ? CancelledAddress(*order)
                                              : FailedAddress(*order));
    }

    static void NotFound(httplib::Response& res) {
        res.status = 404;
        res.set_content(OutcomePage("Order not found", "-"), "text/html; charset=utf-8");
    }
};

PaymentService::PaymentService(Config config) : config_(std::move(config)) {}

PaymentService::~PaymentService() { Stop(); }

std::string PaymentService::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string PaymentService::ApiUrl() const { return BaseUrl() + "api/v1/"; }

bool PaymentService::Start() {
    if (server_ || config_.appKey.empty() || config_.secret.empty() ||
        config_.decryptKey.size() < 16) {
        return false;
    }
    // Sixteen digits, like the real key, and never the real one.
    do {
        // The remainder is below 9000000000000000, so the sum lies between 1000000000000000 and
        // 9999999999999999 and has sixteen digits whatever the random part is.
        wrongKey_ =
            std::to_string(1000000000000000ULL +
                           std::stoull(crypto::RandomHex(12), nullptr, 16) % 9000000000000000ULL);
    } while (wrongKey_ == config_.decryptKey);
    stopping_ = false;
    if (config_.fault == Fault::Down) {
        port_ = config_.port ? config_.port : FreeLoopbackPort();
        return true;
    }
    server_ = std::make_unique<httplib::Server>();
    Routes();
    // One request per connection, so a kept-alive connection never holds up Stop.
    server_->set_keep_alive_max_count(1);
    if (config_.port) {
        if (!server_->bind_to_port("127.0.0.1", config_.port)) {
            server_.reset();
            return false;
        }
        port_ = config_.port;
    } else {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            server_.reset();
            return false;
        }
    }
    // The port is already bound, so a bind failure has been reported before the thread starts. The
    // wait below lets Start return only with the server running; a Stop called too early would
    // find nothing to stop and then block in join.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void PaymentService::Stop() {
    {
        // Setting the flag under the lock keeps Hold from missing it between testing the flag and
        // going to sleep. The wake-up must come before stop and join, since the server thread ends
        // only after its running handlers do, and a hanging page could otherwise take an hour.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Null after an earlier Stop, a failed Start or the Down fault, so a second call, such as the
    // destructor's, ends here.
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

void PaymentService::Hold(double seconds) {
    // The wait releases the mutex, so other requests go on meanwhile. The flag is tested before
    // sleeping, so a Hold begun after Stop has set it returns at once.
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

// The caller must hold mutex_, since nextOrder_ is changed without locking here. The counter alone
// keeps numbers distinct within one service, and the result must stay within the letters, digits
// and hyphens that the page routes match.
std::string PaymentService::NewOrderNo() {
    return "PS" + std::to_string(nextOrder_++) + "-" + crypto::RandomHex(8);
}

void PaymentService::Routes() {
    auto h = std::make_shared<Handlers>(Handlers{*this});
    httplib::Server& server = *server_;
    server.Post("/api/v1/payments/credit_card", [h](const auto& req, auto& res) {
        h->CreateOrder(req, res, kCardKeys, "credit_card");
    });
    server.Post("/api/v1/payments/paypal", [h](const auto& req, auto& res) {
        h->CreateOrder(req, res, kPayPalKeys, "paypal");
    });
    server.Post("/api/v1/payments/citcon_cashapp", [h](const auto& req, auto& res) {
        h->CreateOrder(req, res, kCashAppKeys, "citcon_cashapp");
    });
    server.Get("/api/v1/client/orders/query",
               [h](const auto& req, auto& res) { h->Query(req, res); });
    // The character class has no slash and the whole path must match, so "/pay/PS1-ab/approve"
    // misses this route and reaches the one below.
    server.Get(R"(/pay/([A-Za-z0-9-]+))",
               [h](const auto& req, auto& res) { h->Page(req.matches[1], res); });
    server.Get(R"(/pay/([A-Za-z0-9-]+)/(approve|cancel|fail))", [h](const auto& req, auto& res) {
        h->PageAction(req.matches[1], req.matches[2], res);
    });
    const std::pair<const char*, const char*> outcomes[] = {
        {"/paypal/return", "Payment complete"},    {"/paypal/success", "Payment complete"},
        {"/cashapp/complete", "Payment complete"}, {"/card/verified", "Card verified"},
        {"/paypal/cancel", "Payment cancelled"},   {"/payment/cancel", "Payment cancelled"},
        {"/paypal/error", "Payment failed"},       {"/payment/error", "Payment failed"},
    };
    for (const auto& [path, title] : outcomes) {
        server.Get(path, [title = std::string(title)](const auto& req, auto& res) {
            res.set_content(OutcomePage(title, req.get_param_value("order_no")),
                            "text/html; charset=utf-8");
        });
    }
}

std::optional<Order> PaymentService::FindOrder(const std::string& orderNo) const {
    std::lock_guard lock(mutex_);
    const auto found = orders_.find(orderNo);
    if (found == orders_.end()) return std::nullopt;
    return found->second;
}

// Follows orderSequence_ to give creation order; the map sorts by text and would put PS10 before
// PS2.
std::vector<Order> PaymentService::Orders() const {
    std::lock_guard lock(mutex_);
    std::vector<Order> orders;
    for (const std::string& no : orderSequence_) orders.push_back(orders_.at(no));
    return orders;
}

// Writes whatever state it is given, even over a finished one, without the limits PageAction
// keeps; false means that the order number is unknown.
bool PaymentService::SetOrderState(const std::string& orderNo, int state) {
    std::lock_guard lock(mutex_);
    const auto found = orders_.find(orderNo);
    if (found == orders_.end()) return false;
    found->second.state = state;
    return true;
}

int PaymentService::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace hl::paysvc
