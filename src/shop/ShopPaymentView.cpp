#include "shop/ShopPaymentView.h"

#include <spdlog/spdlog.h>

#include "platform/web/WebView.h"
#include "shop/IAPManager.h"
#include "shop/Shop_PaymentManager.h"
#include "shop/Shop_PaymentOverlay.h"
#include "shop/Shop_Reporter.h"
#include "shop/Shop_WaitingPage.h"

namespace hl {

ShopPaymentView::ShopPaymentView(Shop_PaymentManager& manager) : manager_(manager) {}

ShopPaymentView::~ShopPaymentView() { ClosePage(); }

void ShopPaymentView::SetReporter(const std::string& text, int type) {
    Shop_Reporter::Report(text, type);
}

void ShopPaymentView::LoadingPayment() {
    if (auto* o = Shop_PaymentOverlay::Instance.Get()) o->LoadingPayment();
}

void ShopPaymentView::LoadingClose() {
    if (auto* o = Shop_PaymentOverlay::Instance.Get()) o->LoadingClose();
}

void ShopPaymentView::ShowOverlay(const ProductData& product) {
    if (auto* o = Shop_PaymentOverlay::Instance.Get()) o->OpenPayment(product);
}

void ShopPaymentView::HideOverlay() {
    if (auto* o = Shop_PaymentOverlay::Instance.Get()) o->ClosePayment();
}

void ShopPaymentView::HideBlackPanel() {
    // The backdrop is what keeps touches from the pack cards beneath: while the overlay stays
    // open (a closed page, a card answer without a page) it stays too, and goes with the
    // overlay's closing slide.
    if (auto* o = Shop_PaymentOverlay::Instance.Get())
        if (GameObject* black = o->BlackPanel.Get(); black && !o->isShow) black->SetActive(false);
}

void ShopPaymentView::OpenPage(const std::string& url) {
    ClosePage();
    closed_.reset();
    page_ = WebView::Create();
    Shop_PaymentManager* m = &manager_;
    page_->onPageStarted = [m](WebView&, const std::string& u) { m->OnPageStarted(u); };
    page_->onPageFinished = [m](WebView&, int status, const std::string& u) {
        m->OnPageFinished(status, u);
    };
    page_->onShouldClose = [m](WebView&) { return m->OnShouldClose(); };
    page_->onLoadingError = [m](WebView& view, int code, const std::string& message,
                                const std::string&) {
        if (!view.ShowsInWindow() && code == web_error::kBrowserUnavailable) {
            // The page itself is fine: the player can still open its address by hand, and the
            // order is polled meanwhile.
            spdlog::warn("No browser for the payment page: {}", message);
            if (Shop_WaitingPage* w = Shop_WaitingPage::Instance.Get()) w->ShowBrowserUnavailable();
            return;
        }
        m->OnLoadingErrorReceived(code, message);
    };
    page_->Load(url);
    page_->Show(false, WebViewEdge::None, 0);
    if (!page_->ShowsInWindow()) {
        if (Shop_WaitingPage* w = Shop_WaitingPage::Instance.Get()) {
            w->Show(url);
            // The player's close action on the page: the manager queries the order and closes it.
            w->onCancel = [this] {
                if (page_) page_->RequestClose();
            };
        } else {
            spdlog::error("payment page opened in the browser: no waiting page in this scene");
        }
    }
}

bool ShopPaymentView::PageShowsInWindow() const { return !page_ || page_->ShowsInWindow(); }

bool ShopPaymentView::RequestPageClose() {
    if (!page_) return false;
    page_->RequestClose();
    return true;
}

void ShopPaymentView::ClosePage() {
    if (!page_) return;
    if (!page_->ShowsInWindow()) {
        if (Shop_WaitingPage* w = Shop_WaitingPage::Instance.Get()) {
            w->onCancel = nullptr;
            w->Hide();
        }
    }
    page_->Hide(false, WebViewEdge::None, 0);
    closed_ = std::move(page_);
    // Unsubscribed once the view is out of use: the handler running now may be one of these.
    closed_->onPageStarted = nullptr;
    closed_->onPageFinished = nullptr;
    closed_->onShouldClose = nullptr;
    closed_->onLoadingError = nullptr;
}

void IAPPackGranter::ProcessPurchase(const ProductData& product) {
    if (IAPManager* iap = IAPManager::instance.Get())
        iap->ProcessPurchase(product);
    else
        spdlog::error("grant of '{}': no store purchase manager", product.ProductID);
}

}  // namespace hl
