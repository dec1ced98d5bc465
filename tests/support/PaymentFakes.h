/*
 * Stands in for the three things a payment client talks to: the service over HTTP, the view it
 * reports to and the granter that credits a pack. A test sets answers by path, runs the client,
 * then reads back the requests, view calls and grants. Requests are handled on the server's
 * threads while the test reads from its own, so the service's answers and records share one mutex;
 * the view and granter have no lock.
 */
#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/Prefs.h"
#include "shop/PaymentHooks.h"
#include "support/LocalHttpServer.h"

namespace hl::test {

// The payment service's endpoints on loopback, answering what each test sets per path.
class FakePaymentService {
  public:
    struct Answer {
        int code = 200;
        std::string body;
        int holdMs = 0;
    };
    struct Received {
        std::string method, path, body, authorization, contentType;
        std::multimap<std::string, std::string> params;
    };

    // Routes runs while server_ is still being constructed, so it may register handlers only on
    // the server passed to it.
    FakePaymentService() : server_([this](httplib::Server& s) { Routes(s); }) {}

    std::string ApiUrl() const { return server_.Url("/api/v1/"); }
    // The key is the full request path, such as "/api/v1/x", without host or query. A later call
    // for the same path replaces the answer for requests still to come.
    void Set(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    std::vector<Received> Requests() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // Rises when a request arrives, before any hold, so a test can tell that a slow request is
    // under way.
    size_t Count() {
        std::lock_guard lock(mutex_);
        return received_.size();
    }

  private:
    void Routes(httplib::Server& s) {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                received_.push_back({req.method,
                                     req.path,
                                     req.body,
                                     req.get_header_value("authorization"),
                                     req.get_header_value("Content-Type"),
                                     {req.params.begin(), req.params.end()}});
                // A path never set gets a default Answer: status 200 with an empty body. The
                // answer is copied so that the wait below runs without the lock; otherwise Set,
                // Requests and Count would block for the whole hold.
                answer = answers_[req.path];
            }
            if (answer.holdMs) server_.Hold(std::chrono::milliseconds(answer.holdMs));
            res.status = answer.code;
            res.set_content(answer.body, "application/json");
        };
        s.Post(R"(/api/v1/.*)", handle);
        s.Get(R"(/api/v1/.*)", handle);
    }

    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<Received> received_;
    // Must stay the last member: its constructor starts serving with handlers that use the members
    // above, and being destroyed first it joins its thread while they still exist.
    LocalHttpServer server_;
};

// Records what the payment client shows.
class RecordingView : public PaymentView {
  public:
    std::vector<std::pair<std::string, int>> notices;
    std::vector<std::string> allNotices;  // kept across Reset
    std::vector<std::string> pages;
    int loadingShown = 0, loadingClosed = 0, overlayHidden = 0, pagesClosed = 0, blackHidden = 0;

    void SetReporter(const std::string& text, int type) override {
        notices.emplace_back(text, type);
        allNotices.push_back(text);
    }
    void Reset() {
        notices.clear();
        pages.clear();
        loadingShown = loadingClosed = overlayHidden = pagesClosed = blackHidden = 0;
    }
    void LoadingPayment() override { ++loadingShown; }
    void LoadingClose() override { ++loadingClosed; }
    void ShowOverlay(const ProductData&) override {}
    void HideOverlay() override { ++overlayHidden; }
    void OpenPage(const std::string& url) override { pages.push_back(url); }
    void ClosePage() override { ++pagesClosed; }
    void HideBlackPanel() override { ++blackHidden; }
};

// Grants the way the stats do: each currency change saved at once.
class StoreGranter : public PackGranter {
  public:
    int grants = 0;
    void ProcessPurchase(const ProductData& product) override {
        ++grants;
        // Adds the pack's value to "Gem" whatever its type, so two grants of 40 leave 80 in the
        // store and 2 in grants.
        Prefs::SetInt("Gem", Prefs::GetInt("Gem") + product.Value);
        Prefs::Save();
    }
};

}  // namespace hl::test
