/*
 * Drives a purchase from the chosen pack to the server's order and its payment page. The screens
 * call in through PaymentHooks; initPayment signs and posts the order, StartPaymentPage opens the
 * page, and CheckOrderStatus asks for the result and closes it. isPaying admits one order at a
 * time, and pageOpen_ tells whether there is a page to tear down; DestroyWebView lowers both. The
 * number of the current order is kept in Prefs, where the page and status steps read it.
 */
#include "shop/Shop_PaymentManager.h"

#include <spdlog/spdlog.h>

#include "core/BackHandlers.h"
#include "platform/device/Device.h"
#include "platform/net/HttpSystem.h"
#include "platform/net/Uri.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "shop/ShopPaymentView.h"
#include "shop/Shop_PaymentOverlay.h"

namespace hl {

using payment::Params;

Shop_PaymentManager* Shop_PaymentManager::Instance = nullptr;

namespace {

// Stands in until the scene plugs the real overlay, so a payment never crashes for want of one.
class SilentView : public PaymentView {
  public:
    // With no screen to show it, the notice goes to the log.
    void SetReporter(const std::string& text, int type) override {
        spdlog::info("Payment notice ({}): {}", type, text);
    }
    void LoadingPayment() override {}
    void LoadingClose() override {}
    void ShowOverlay(const ProductData&) override {}
    void HideOverlay() override {}
    void OpenPage(const std::string&) override {}
    void ClosePage() override {}
    void HideBlackPanel() override {}
};

// A null input or an absent name gives an empty string, so building an order never fails on a
// missing field.
std::string Field(const Shop_PaymentManager::InputData* input, const char* name) {
    if (!input) return {};
    const auto it = input->find(name);
    return it == input->end() ? std::string() : it->second;
}

}  // namespace

// Read from the device on the first call and kept, so orders and queries in one run carry the same
// user id.
const std::string& Shop_PaymentManager::UDID() {
    static const std::string udid = Device::UniqueIdentifier();
    return udid;
}

// Callers need no null test: before the screens are installed and after they are removed, calls
// land on the silent view.
PaymentView& Shop_PaymentManager::View() {
    static SilentView silent;
    return view ? *view : silent;
}

void Shop_PaymentManager::Awake() {
    Instance = this;
    // Must come before the first use of Transport, which is built with a key from these settings.
    settings = PaymentSettings::Read();
    InstallScreens();
}

void Shop_PaymentManager::InstallScreens() {
    ownView_ = std::make_unique<ShopPaymentView>(*this);
    ownGranter_ = std::make_unique<IAPPackGranter>();
    // view and granter are borrowed pointers, while the own members hold the objects. Another view
    // can be set in their place without a change of ownership.
    view = ownView_.get();
    granter = ownGranter_.get();
    // The pack cards open the overlay directly; an order is for the pack it shows.
    auto takeOverlayPack = [this] {
        if (Shop_PaymentOverlay* o = Shop_PaymentOverlay::Instance.Get())
            if (o->currentProductData) currentProductData = *o->currentProductData;
    };
    // The helper is captured by copy because the hook outlives this method.
    PaymentHooks::initPayment = [this, takeOverlayPack](int type) {
        takeOverlayPack();
        initPayment(type);
    };
    PaymentHooks::initCardPayment = [this, takeOverlayPack](const InputData& input) {
        takeOverlayPack();
        // The address of input is good only during this call; initPayment has copied the fields
        // into the request before it returns.
        initPayment(payment::kCard, &input);
    };
    PaymentHooks::destroyWebView = [this] { DestroyWebView(); };
    BackHandlers::Add(this, [this] { return OnBack(); });
}

void Shop_PaymentManager::RemoveScreens() {
    PaymentHooks::initPayment = nullptr;
    PaymentHooks::initCardPayment = nullptr;
    PaymentHooks::destroyWebView = nullptr;
    BackHandlers::Remove(this);
    // Compared before the reset, since afterwards the owned pointer is null and view would be left
    // dangling. A view set from elsewhere is not touched.
    if (view == ownView_.get()) view = nullptr;
    if (granter == ownGranter_.get()) granter = nullptr;
    ownView_.reset();
    ownGranter_.reset();
}

// Returns true when the press is used up here. The order of the tests matters: an open page comes
// first, then a running request, and only then the overlay itself.
bool Shop_PaymentManager::OnBack() {
    Shop_PaymentOverlay* overlay = Shop_PaymentOverlay::Instance.Get();
    // Only while the shop and its overlay are on screen; elsewhere Back is the screen's.
    if (!overlay || !overlay->gameObject().activeInHierarchy()) return false;
    // Asks the page to close instead of closing it outright, so its close handler gets its say.
    if (pageOpen_) return View().RequestPageClose();
    if (overlay->IsLoading()) return true;  // a request under way ends by its answer
    if (!overlay->isShow) return false;
    ClosePayment();
    return true;
}

void Shop_PaymentManager::Start() {
    // Puts flags and screens into the closed state first, so that resumed orders begin from a
    // known one.
    ClosePayment();
    View().LoadingClose();
    ResumePendingOrders();
    // Set last: an enable that comes before Start must not resume the same orders a second time.
    started_ = true;
}

void Shop_PaymentManager::OnEnable() {
    if (started_) ResumePendingOrders();
}

void Shop_PaymentManager::Update() {
    // Unscaled time keeps the polling going while the game is paused or slowed.
    if (poller_) poller_->Tick(Time::unscaledDeltaTime);
}

void Shop_PaymentManager::OnDestroy() {
    // Has to precede RemoveScreens, after which View would no longer reach the view that holds the
    // page.
    DestroyWebView();
    RemoveScreens();
    // A newer manager may have taken the place already; its pointer is kept.
    if (Instance == this) Instance = nullptr;
}

payment::PaymentTransport& Shop_PaymentManager::Transport() {
    if (!transport_) transport_.emplace(net::HttpSystem::Client(), this, settings.decyperKey);
    return *transport_;
}

// Adds the slash only where it is missing, so a base ending in pay and one ending in pay/ give the
// same address. The at call throws for a type without an entry, so callers pass only known types.
std::string Shop_PaymentManager::ApiUrl(int type) const {
    std::string base = settings.PayUrl;
    if (!base.empty() && base.back() != '/') base += '/';
    return base + payment::Link_Type.at(type);
}

// Builds the request body for one of three methods, each with its own set of fields. It reads the
// timestamp member, which initPayment must have set first.
Params Shop_PaymentManager::OrderParams(int type, const ProductData& product,
                                        const InputData* input,
                                        const std::string& appOrderId) const {
    std::string callback = settings.PayUrl;
    if (!callback.empty() && callback.back() != '/') callback += '/';
    const auto amount = payment::AmountNumber(product.Price);
    Params p = Params::object();
    if (type == payment::kCard) {
        p["timestamp"] = timestamp;
        p["nonce"] = payment::GetNonce();
        p["app_key"] = settings.App_Key;
        p["app_user_id"] = UDID();
        p["app_order_id"] = appOrderId;
        p["callback_url"] = callback;
        p["currency"] = "USD";
        p["country"] = "US";
        p["amount"] = amount;
        p["first_name"] = Field(input, "FirstName");
        p["last_name"] = Field(input, "LastName");
        p["email"] = Field(input, "Email");
        p["card_number"] = Field(input, "CardNumber");
        p["cvc"] = Field(input, "CVC");
        p["year"] = Field(input, "Year");
        p["month"] = Field(input, "Month");
        p["address"] = Field(input, "Address");
        p["state"] = "";
        p["app_data"] = "";
        p["app_remake"] = "";
    } else if (type == payment::kPayPal) {
        p["app_order_id"] = appOrderId;
        p["currency"] = "USD";
        p["amount"] = amount;
        p["country"] = "US";
        p["state"] = "";
        p["app_key"] = settings.App_Key;
        p["app_user_id"] = UDID();
        p["timestamp"] = timestamp;
        p["nonce"] = payment::GetNonce();
        p["app_data"] = "";
        p["app_remake"] = "";
        p["callback_url"] = callback;
    } else {
        Params device = Params::object();
        device["is_organic"] = 0;
        device["device_platform"] = Device::PlatformName();
        device["device_system"] = Device::OperatingSystem();
        device["device_id"] = UDID();
        p["timestamp"] = timestamp;
        p["nonce"] = payment::GetNonce();
        p["app_key"] = settings.App_Key;
        p["app_user_id"] = UDID();
        p["app_order_id"] = appOrderId;
        p["currency"] = "USD";
        p["amount"] = amount;
        p["callback_url"] = callback;
        // The device details travel as JSON text inside a string field, not as a nested object.
        p["app_data"] = device.dump();
    }
    // Computed last, over the fields above; a field added after this line would not be covered by
    // it.
    p["signature"] = payment::GetSignature(p, settings.Secret_Key);
    return p;
}

// The tests come before any state changes, so a refused call leaves isPaying down and the player
// can try again. Inside the body the parameter InputData hides the type of that name.
void Shop_PaymentManager::initPayment(int type, const InputData* InputData) {
    if (isPaying) return;
    if (type != payment::kCard && type != payment::kPayPal && type != payment::kCashApp) return;
    if (!currentProductData) {
        spdlog::warn("Payment not started: no pack chosen");
        return;
    }
    if (!net::IsPrivateTransport(settings.PayUrl)) {
        // Card details and the signed order would cross the network in the clear.
        spdlog::error(
            "Payment not started: payment.address must be an https address (plain http only to "
            "this machine)");
        View().SetReporter(kServiceUnavailable, 0);
        return;
    }
    if (settings.App_Key.empty() || settings.Secret_Key.empty()) {
        spdlog::error(
            "Payment not started: payment.app_key and payment.signing_secret are not set (see "
            "the README: they come from your settings file or the environment)");
        View().SetReporter(kServiceUnavailable, 0);
        return;
    }
    // Raised before the request goes out, so a second touch during the wait starts nothing.
    isPaying = true;
    View().LoadingPayment();
    // The page and status steps read the order number from here; one left from an earlier order
    // would be queried in place of the new one.
    Prefs::DeleteKey(kOrderNoKey);
    Prefs::DeleteKey(kPayUrlKey);
    Prefs::DeleteKey(kSignatureKey);
    Prefs::Save();
    timestamp = payment::GetCurrentUTCTimestamp();
    // A copy for the callback: the player may pick another pack before the answer comes, and the
    // answer must still be matched with the pack that was ordered.
    const ProductData product = *currentProductData;
    const std::string appOrderId = payment::GetOrderId(UDID());
    const Params params =
        OrderParams(type, product, type == payment::kCard ? InputData : nullptr, appOrderId);
    spdlog::info("sortedData: {}", payment::LogSafe(payment::TrimParameters(params)));
    spdlog::info("sign: {}", params["signature"].get<std::string>());
    spdlog::info("Data: {}", payment::LogSafe(params));
    Transport().NetWork_Post(
        ApiUrl(type), params,
        [this, type, appOrderId, product](const std::string& text) {
            OnOrderAnswer(type, appOrderId, product, text);
        },
        "");
}

// Time and nonce are made anew on each call and the timestamp member is left alone. The poller is
// therefore given this function and not a finished set of parameters.
Params Shop_PaymentManager::QueryParams(const std::string& orderNo) const {
    Params p = Params::object();
    p["order_no"] = orderNo;
    p["app_user_id"] = UDID();
    p["timestamp"] = std::to_string(payment::GetCurrentUTCTimestamp());
    p["nonce"] = payment::GetNonce();
    p["app_key"] = settings.App_Key;
    p["signature"] = payment::GetSignature(p, settings.Secret_Key);
    return p;
}

void Shop_PaymentManager::CheckOrderStatus(const std::string& orderId) {
    // An empty id means the order last stored.
    const std::string orderNo = orderId.empty() ? Prefs::GetString(kOrderNoKey) : orderId;
    Transport().NetWork_Get(
        ApiUrl(payment::kQuery), QueryParams(orderNo),
        [this, orderNo](const std::string& text) { OnQueryAnswer(orderNo, text); }, "", false);
    // Called after the request is issued, not from its callback, so the page goes without
    // depending on an answer.
    DestroyWebView();
}

void Shop_PaymentManager::OpenPayment(const ProductData& Data) {
    isShow = true;
    currentProductData = Data;
    View().ShowOverlay(Data);
}

void Shop_PaymentManager::ClosePayment() {
    // Also lowers isPaying, so closing the overlay lets a new order start.
    DestroyWebView();
    isShow = false;
    View().HideOverlay();
    View().LoadingClose();
}

void Shop_PaymentManager::StartPaymentPage(const std::string& url) {
    // Raised before the page opens, because opening may already run a handler that closes it
    // again; the test below then sees the flag down and starts no polling.
    pageOpen_ = true;
    View().OpenPage(url);
    const std::string orderNo = Prefs::GetString(kOrderNoKey);
    // Polling is for a page shown outside the game's window; without a stored order number there
    // is nothing to ask about.
    if (!pageOpen_ || View().PageShowsInWindow() || orderNo.empty()) return;
    // Built once and reused; later pages only start it with their own order number.
    if (!poller_) {
        poller_.emplace(
            payment::PaymentTransport(net::HttpSystem::Client(), this, settings.decyperKey, true),
            ApiUrl(payment::kQuery), [this](const std::string& o) { return QueryParams(o); },
            [this](const std::string& o, int state) { OnPagePolled(o, state); });
    }
    poller_->Start(orderNo);
}

void Shop_PaymentManager::DestroyWebView() {
    if (poller_) poller_->Stop();
    if (pageOpen_) {
        // Lowered before the close, so a call that comes back here from the view does not close
        // the page twice.
        pageOpen_ = false;
        View().ClosePage();
        spdlog::info("WebView destroyed.");
    }
    // Outside the test above, so an order that ended before any page opened releases the lock too.
    isPaying = false;
}

}  // namespace hl
