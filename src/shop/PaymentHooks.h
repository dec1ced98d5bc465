#pragma once
#include <functional>
#include <map>
#include <string>

#include "data/ProductData.h"

namespace hl {

// The visible side of a payment, plugged into Shop_PaymentManager by the overlay and notice
// code. Every call comes on the main loop.
class PaymentView {
  public:
    virtual ~PaymentView() = default;
    // A notice: 0 error, 1 success, 2 plain (Shop_Reporter::SetReporter).
    virtual void SetReporter(const std::string& text, int type) = 0;
    // The loading indicator, which blocks touches while a request is under way.
    virtual void LoadingPayment() = 0;
    virtual void LoadingClose() = 0;
    // Slides the overlay in for a pack (the method page shows it).
    virtual void ShowOverlay(const ProductData& product) = 0;
    // Slides the overlay out and hides the card form. The payment page is already closed when
    // this comes, and LoadingClose follows.
    virtual void HideOverlay() = 0;
    // The full-screen payment page; its events come back through the manager's page handlers.
    virtual void OpenPage(const std::string& url) = 0;
    // Closes the page if one is open (unsubscribing its events first); harmless otherwise.
    virtual void ClosePage() = 0;
    // The player's close action on the open page (Back): the page asks the manager's close
    // handler. False when no page is open.
    virtual bool RequestPageClose() { return false; }
    // False while the open page is outside the game (the player's browser): its end cannot be
    // seen from its addresses, so the client polls the order.
    virtual bool PageShowsInWindow() const { return true; }
    // Deactivates the backdrop behind the overlay.
    virtual void HideBlackPanel() = 0;
};

// The store purchase manager's grant of a pack (IAPManager::ProcessPurchase). It must save its
// currencies through the preferences store: the manager puts the order's "granted" mark in the
// same uncommitted batch first, so the one commit holds both.
class PackGranter {
  public:
    virtual ~PackGranter() = default;
    virtual void ProcessPurchase(const ProductData& product) = 0;
};

// The seam between the shop's screens and the web payment client. The client installs these
// when it is created and clears them when it goes; a screen calls one only when it is set.
struct PaymentHooks {
    // Starts an order of that request type (3 PayPal, 6 Cash App) for the pack the overlay shows.
    static inline std::function<void(int type)> initPayment;
    // Starts a card order for the pack the overlay shows, with the form's entries by name
    // ("FirstName", "CardNumber", ...).
    static inline std::function<void(const std::map<std::string, std::string>& input)>
        initCardPayment;
    // Closes the payment web page, if one is open, and ends the payment under way.
    static inline std::function<void()> destroyWebView;
    // The card form on the overlay's fifth child: shown by the method page, hidden with the
    // overlay.
    static inline std::function<void()> showCardForm;
    static inline std::function<void()> hideCardForm;

    static void Reset() {
        initPayment = nullptr;
        initCardPayment = nullptr;
        destroyWebView = nullptr;
        showCardForm = nullptr;
        hideCardForm = nullptr;
    }
};

}  // namespace hl
