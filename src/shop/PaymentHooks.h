#pragma once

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

}  // namespace hl
