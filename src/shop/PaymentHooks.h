#pragma once
#include <functional>

namespace hl {

// The seam between the shop's screens and the web payment client. The client installs these
// when it is created and clears them when it goes; a screen calls one only when it is set.
struct PaymentHooks {
    // Starts an order of that request type (3 PayPal, 6 Cash App); the card form passes its own
    // details to the client directly.
    static inline std::function<void(int type)> initPayment;
    // Closes the payment web page, if one is open, and ends the payment under way.
    static inline std::function<void()> destroyWebView;
    // The card form on the overlay's fifth child: shown by the method page, hidden with the
    // overlay.
    static inline std::function<void()> showCardForm;
    static inline std::function<void()> hideCardForm;

    static void Reset() {
        initPayment = nullptr;
        destroyWebView = nullptr;
        showCardForm = nullptr;
        hideCardForm = nullptr;
    }
};

}  // namespace hl
