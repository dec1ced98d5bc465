#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace hl::paysvc {

// How a run of the service misbehaves, chosen when it starts.
enum class Fault {
    None,
    Down,       // nothing listens on the port: every connection is refused
    Slow,       // API answers come only after `slowSeconds`, beyond the client's time limit
    Garbage,    // API answers are text that is neither JSON nor an enciphered answer
    HttpError,  // API answers are HTTP 500
    Refuse,     // every order is refused with an error_msg (queries still answer)
    WrongKey,   // order answers are enciphered with a key other than the decryption key
    PageHang,   // payment pages never finish loading
};
std::optional<Fault> ParseFault(std::string_view name);
const char* FaultName(Fault fault);

// What a payment page does when opened: wait for the player's choice, or go straight to an
// outcome (for headless runs, where nobody presses a button).
enum class PageOutcome { Interactive, Approve, Cancel, Error };
std::optional<PageOutcome> ParsePageOutcome(std::string_view name);

// Order states as the query reports them.
enum OrderState : int {
    kCreated = 0,
    kProcessing = 1,
    kFailed = 2,
    kSucceeded = 3,
    kRefunding = 4,
    kRefunded = 5,
    kCancelled = 9,
};

// A request whose timestamp is further than this from the service's clock is refused, and so is
// a nonce already seen for the same app key (within that window; older ones fail the timestamp).
inline constexpr int64_t kTimestampWindowSeconds = 300;
inline constexpr const char* kStaleRequest = "Request timestamp out of range";
inline constexpr const char* kReplayedRequest = "Nonce already used";

// Card numbers with a fixed outcome; any other well-formed card pays at once.
inline constexpr std::string_view kCardNeedsVerification = "4000000000003220";
inline constexpr std::string_view kCardDeclined = "4000000000000002";
inline constexpr std::string_view kCardProcessing = "4000000000000077";

struct Config {
    int port = 0;  // 0: any free loopback port
    std::string appKey;
    std::string secret;
    std::string decryptKey;
    Fault fault = Fault::None;
    PageOutcome page = PageOutcome::Interactive;
    // Order answers enciphered with the decryption key; query answers are always plain.
    bool encipherOrders = true;
    double slowSeconds = 40;
};

struct Order {
    std::string orderNo;
    std::string sourceGroup;  // "credit_card", "paypal" or "citcon_cashapp"
    std::string appUserId;
    std::string appOrderId;
    double amount = 0;
    int state = kCreated;
};

// A local stand-in for the web payment service, on 127.0.0.1 only, serving from its own
// threads between Start and Stop. Never logs keys, secrets or card details.
class PaymentService {
  public:
    explicit PaymentService(Config config);
    ~PaymentService();
    PaymentService(const PaymentService&) = delete;
    PaymentService& operator=(const PaymentService&) = delete;

    // False when the port cannot be bound or the keys are missing.
    bool Start();
    void Stop();

    int Port() const { return port_; }
    std::string BaseUrl() const;  // "http://127.0.0.1:PORT/"
    std::string ApiUrl() const;   // BaseUrl() + "api/v1/", the client's PayUrl
    const Config& Settings() const { return config_; }

    std::optional<Order> FindOrder(const std::string& orderNo) const;
    std::vector<Order> Orders() const;
    bool SetOrderState(const std::string& orderNo, int state);
    int RequestCount() const;

  private:
    friend struct Handlers;
    void Routes();
    void Hold(double seconds);
    std::string NewOrderNo();

    Config config_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, Order> orders_;
    std::vector<std::string> orderSequence_;
    // Nonces seen per app key, with their request's timestamp.
    std::map<std::string, std::map<std::string, int64_t>> nonces_;
    int requests_ = 0;
    int nextOrder_ = 1;
    std::string wrongKey_;
};

}  // namespace hl::paysvc
