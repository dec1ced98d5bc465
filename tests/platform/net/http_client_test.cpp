/*
 * Runs the HTTP client against local servers and checks what goes out, what comes back and how
 * failures are reported. A callback never runs inside Send but from a later engine frame, so a
 * test keeps an engine alive and runs frames until the answer arrives; Fetch wraps that loop for
 * the fixture's tests. Routes supplies the replies, RawRequestCapture keeps request bytes that a
 * parsing server would hide, and SelfSignedFiles makes the certificate for the TLS refusal.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/net/HttpSystem.h"
#include "support/LocalHttpServer.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using namespace std::chrono_literals;
using net::HttpFailure;
using net::HttpRequest;
using net::HttpResponse;

// self is a reference to the caller's pointer because routes are registered while the server is
// still being constructed. The slow handler reads it only when a request comes in, so it must be
// set before that and outlive the server.
void Routes(httplib::Server& s, test::LocalHttpServer*& self) {
    // Echoes what arrived, so a test sees exactly what the client sent.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
        std::string out = req.method + "\n" + req.path + "\n";
        for (const char* name : {"authorization", "Content-Type", "X-Test"}) {
            // Brackets set an empty header, shown as [], apart from one that did not arrive, shown
            // as absent.
            out += std::string(name) + "=" +
                   (req.has_header(name) ? "[" + req.get_header_value(name) + "]" : "absent") +
                   "\n";
        }
        out += "x=" + req.get_param_value("x") + "\n" + req.body;
        res.set_content(out, "text/plain; charset=utf-8");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Get("/slow", [&self](const httplib::Request&, httplib::Response& res) {
        // Held for 5 seconds, far beyond the 0.3 and 0.25 second limits used below, so those
        // requests must end by timeout.
        self->Hold(5000ms);
        res.set_content("late", "text/plain");
    });
    s.Get("/status/500", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/echo?x=moved");
    });
}

class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() : server_([this](httplib::Server& s) { Routes(s, self_); }) {
        self_ = &server_;
    }
    ~HttpClientTest() override { Settings::Reset(); }

    // Sends one request and runs frames until it answers; the answer must not come inside Send.
    std::optional<HttpResponse> Fetch(HttpRequest request, net::HttpCall* call = nullptr) {
        std::optional<HttpResponse> answer;
        int calls = 0;
        net::HttpCall sent =
            net::HttpSystem::Client().Send(std::move(request), [&](const HttpResponse& r) {
                answer = r;
                ++calls;
            });
        if (call) *call = sent;
        EXPECT_EQ(calls, 0) << "answered inside Send";
        EXPECT_TRUE(test::RunFramesUntil(engine_, [&] { return calls > 0; }));
        // Two more frames give a second, unwanted answer the chance to show up.
        engine_.RunFrames(2);
        EXPECT_LE(calls, 1) << "answered twice";
        return answer;
    }

    Engine engine_;
    // Declared before server_, whose constructor registers routes that refer to it. Destruction
    // runs in reverse, so the server goes first, then this pointer, then the engine.
    test::LocalHttpServer* self_ = nullptr;
    test::LocalHttpServer server_;
};

TEST_F(HttpClientTest, GetAndPostSendTheirHeadersAndBodyAndAnswerOnTheMainLoop) {
    HttpRequest get;
    get.url = server_.Url("/echo?x=1");
    get.headers = {{"Content-Type", "application/json"}, {"X-Test", "get"}};
    const auto got = Fetch(get);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->Succeeded()) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body,
              "GET\n/echo\nauthorization=absent\nContent-Type=[application/json]\nX-Test=[get]\n"
              "x=1\n");
    EXPECT_EQ(got->Header("content-type"), "text/plain; charset=utf-8");

    HttpRequest post;
    post.method = "POST";
    post.url = server_.Url("/echo");
    post.headers = {{"Content-Type", "application/json"}, {"X-Test", "yes"}};
    post.body = "{\"first_name\":\"Zo\xC3\xAB\",\"amount\":4.99}";
    const auto posted = Fetch(post);
    ASSERT_TRUE(posted);
    EXPECT_TRUE(posted->Succeeded()) << posted->error;
    EXPECT_EQ(posted->body,
              "POST\n/echo\nauthorization=absent\nContent-Type=[application/json]\nX-Test=["
              "yes]\nx=\n" +
                  post.body);
}

// Accepts one connection on a loopback port and keeps the request's bytes as they arrived.
class RawRequestCapture {
  public:
    // The port in addr stays 0, so the system picks a free one and getsockname reads it back.
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns.
    RawRequestCapture() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t length = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
        ::listen(listener_, 1);
        thread_ = std::thread([this] {
            const int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            char buffer[4096];
            std::string text;
            // Reads until the blank line that ends the headers, or until the peer closes or recv
            // fails. The search covers the whole text, since that mark may be split between two
            // reads; body bytes are kept only if they arrived with the headers.
            for (ssize_t n; text.find("\r\n\r\n") == std::string::npos &&
                            (n = ::recv(c, buffer, sizeof buffer, 0)) > 0;) {
                text.append(buffer, static_cast<size_t>(n));
            }
            {
                std::lock_guard lock(mutex_);  // kept before the client can see the answer
                request_ = text;
            }
            const char reply[] =
                "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            ::send(c, reply, sizeof reply - 1, 0);
            ::close(c);
        });
    }
    // Shutting down wakes a thread still waiting in accept, so join can finish; the descriptor is
    // closed only after the thread no longer uses it.
    ~RawRequestCapture() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/raw"; }
    std::string Request() {
        std::lock_guard lock(mutex_);
        return request_;
    }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string request_;
};

TEST_F(HttpClientTest, HeadersGoOutInTheirOrderAndAnEmptyValueIsStillSent) {
    RawRequestCapture capture;
    HttpRequest post;
    post.method = "POST";
    post.url = capture.Url();
    post.headers = {{"Content-Type", "application/json"}, {"authorization", ""}};
    post.body = "{}";
    const auto answer = Fetch(post);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "ok");
    const std::string request = capture.Request();
    const size_t type = request.find("\r\nContent-Type: application/json\r\n");
    const size_t auth = request.find("\r\nauthorization:\r\n");
    ASSERT_NE(type, std::string::npos) << request;
    ASSERT_NE(auth, std::string::npos) << request;
    EXPECT_LT(type, auth) << request;
    // With an Expect header a client may hold back its body for an interim reply, which this
    // listener never sends.
    EXPECT_EQ(request.find("Expect:"), std::string::npos) << request;
}

TEST_F(HttpClientTest, EveryFailureEndsOnceWithItsKind) {
    struct Case {
        const char* name;
        std::string url;
        double timeout;
        HttpFailure failure;
        int status;
        // False when the address is refused before any transfer starts; even then the answer
        // arrives in a later frame, as Fetch checks.
        bool startsAtOnce;
    };
    // Status stays 0 where no HTTP reply was received; the 500 case has a full reply and still
    // counts as a failure.
    const Case cases[] = {
        {"time limit", server_.Url("/slow"), 0.3, HttpFailure::Timeout, 0, true},
        {"error status", server_.Url("/status/500"), 0, HttpFailure::Status, 500, true},
        {"server down", test::LocalHttpServer::DownUrl("/echo"), 0, HttpFailure::CannotConnect, 0,
         true},
        {"empty address", "", 0, HttpFailure::BadAddress, 0, false},
        {"not http", "ftp://127.0.0.1/file", 0, HttpFailure::BadAddress, 0, false},
        {"malformed", "http://exa mple.com:99999/", 0, HttpFailure::BadAddress, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.url = c.url;
        request.timeoutSeconds = c.timeout;
        net::HttpCall call;
        const auto answer = Fetch(request, &call);
        ASSERT_TRUE(answer);
        EXPECT_EQ(call.Started(), c.startsAtOnce) << call.error;
        EXPECT_EQ(answer->failure, c.failure) << answer->error;
        EXPECT_EQ(answer->status, c.status);
        EXPECT_FALSE(answer->Succeeded());
        EXPECT_FALSE(answer->error.empty());
    }
}

TEST_F(HttpClientTest, TheTimeLimitComesFromTheSettingsWhenTheRequestSetsNone) {
    EXPECT_EQ(net::HttpClient::DefaultTimeoutSeconds(), 30.0);
    Settings::Set("network.timeout_seconds", "0.25");
    EXPECT_EQ(net::HttpClient::DefaultTimeoutSeconds(), 0.25);
    HttpRequest request;
    request.url = server_.Url("/slow");
    const auto start = std::chrono::steady_clock::now();
    const auto answer = Fetch(request);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->failure, HttpFailure::Timeout);
    // Below the 5 second hold, so the limit ended the request and not the late reply.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST_F(HttpClientTest, RedirectsAreFollowedUnlessTheRequestSaysNot) {
    HttpRequest request;
    request.url = server_.Url("/moved");
    const auto followed = Fetch(request);
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->status, 200);
    EXPECT_EQ(followed->url, server_.Url("/echo?x=moved"));
    EXPECT_NE(followed->body.find("x=moved"), std::string::npos);

    request.followRedirects = false;
    const auto stopped = Fetch(request);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->status, 302);
    EXPECT_EQ(stopped->failure, HttpFailure::Status);
    // The server redirects to the bare path /echo?x=moved; the client reports it as a full
    // address.
    EXPECT_EQ(stopped->redirectUrl, server_.Url("/echo?x=moved"));
}

TEST_F(HttpClientTest, CancelledRequestsAndThoseOfDestroyedHostsNeverAnswer) {
    net::HttpClient& client = net::HttpSystem::Client();
    int answers = 0;
    auto count = [&](const HttpResponse&) { ++answers; };
    HttpRequest request;
    request.url = server_.Url("/echo");

    // No frame runs between sending and cancelling, so the request is still pending: the first
    // cancel finds it, the second does not.
    const uint64_t cancelled = client.Send(request, count).id;
    EXPECT_TRUE(client.Cancel(cancelled));
    EXPECT_FALSE(client.Cancel(cancelled));
    // An empty request has no address to send to, yet its failure waits for a frame and can still
    // be cancelled.
    const uint64_t failedAtOnce = client.Send(HttpRequest{}, count).id;
    EXPECT_TRUE(client.Cancel(failedAtOnce));
    GameObject* host = engine_.CreateObject("Host");
    client.Send(request, count, host);
    engine_.Destroy(host);
    engine_.Tick(test::kFrame);

    // A request sent from inside a completion answers in a later frame.
    int chained = 0;
    // chained counts both completions: the outer one makes it 1, and the inner request, failing
    // for want of an address, makes it 2 in a later frame. An inner answer inside Send would break
    // the check for 0.
    client.Send(request, [&](const HttpResponse&) {
        client.Send(HttpRequest{}, [&](const HttpResponse&) { ++chained; });
        EXPECT_EQ(chained, 0);
        ++chained;
    });
    ASSERT_TRUE(test::RunFramesUntil(engine_, [&] { return chained == 2; }));
    engine_.RunFrames(5);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(HttpClientShutdown, AnEngineThatEndsDropsItsRequestsUnanswered) {
    test::LocalHttpServer* self = nullptr;
    test::LocalHttpServer server([&self](httplib::Server& s) { Routes(s, self); });
    self = &server;
    // Lives outside the engine's block, so the callback's reference stays valid while the engine
    // is torn down.
    int answers = 0;
    {
        Engine engine;
        HttpRequest request;
        request.url = server.Url("/slow");
        net::HttpSystem::Client().Send(request, [&](const HttpResponse&) { ++answers; });
        engine.RunFrames(3);
    }
    EXPECT_EQ(answers, 0);
}

// A self-signed certificate that no authority vouches for.
struct SelfSignedFiles {
    test::TempDir dir;
    std::string cert, key;
    SelfSignedFiles() {
        cert = (dir.path() / "cert.pem").string();
        key = (dir.path() / "key.pem").string();
        EVP_PKEY* pkey = EVP_EC_gen("P-256");
        X509* x = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        X509_gmtime_adj(X509_getm_notBefore(x), 0);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        X509_set_pubkey(x, pkey);
        // This points into the certificate, so the added entry changes the subject itself and is
        // not freed separately. Using the same name as issuer and signing with the matching key
        // makes it self-signed.
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(x, name);
        X509_sign(x, pkey, EVP_sha256());
        FILE* f = std::fopen(cert.c_str(), "wb");
        PEM_write_X509(f, x);
        std::fclose(f);
        f = std::fopen(key.c_str(), "wb");
        PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
        X509_free(x);
        EVP_PKEY_free(pkey);
    }
};

TEST(HttpClientTls, AnUntrustedCertificateIsRefused) {
    SelfSignedFiles files;
    test::LocalHttpServer server(
        std::make_unique<httplib::SSLServer>(files.cert.c_str(), files.key.c_str()),
        [](httplib::Server& s) {
            s.Get("/secret", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("should not be read", "text/plain");
            });
        });
    Engine engine;
    std::optional<HttpResponse> answer;
    HttpRequest request;
    request.url = server.Url("/secret", "https");
    net::HttpSystem::Client().Send(request, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(test::RunFramesUntil(engine, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->failure, HttpFailure::Tls) << answer->error;
    // The refusal comes before any reply is accepted, so none of the route's text may reach the
    // caller.
    EXPECT_TRUE(answer->body.empty());
}

}  // namespace
}  // namespace hl
