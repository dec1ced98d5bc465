#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/HttpSystem.h"
#include "platform/scene/Engine.h"

namespace hl::test {

// An HTTP server on a free loopback port, serving the routes given to it from its own thread
// for the lifetime of the object. Slow routes wait with Hold, which ends early when the server
// stops, so a test never waits for a handler it has given up on.
class LocalHttpServer {
  public:
    explicit LocalHttpServer(const std::function<void(httplib::Server&)>& routes)
        : LocalHttpServer(std::make_unique<httplib::Server>(), routes) {}
    LocalHttpServer(std::unique_ptr<httplib::Server> server,
                    const std::function<void(httplib::Server&)>& routes)
        : server_(std::move(server)) {
        routes(*server_);
        // One request per connection: a kept-alive client connection would hold the server's
        // stop for its keep-alive time.
        server_->set_keep_alive_max_count(1);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_->stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Blocks a handler for `duration`, or until the server stops.
    void Hold(std::chrono::milliseconds duration) {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, duration, [this] { return stopping_; });
    }

    // A loopback address where nothing listens (the port was free a moment ago).
    static std::string DownUrl(const std::string& path) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t length = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
        ::close(fd);
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + path;
    }

  private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

// Runs frames until `done` holds, letting the HTTP client wait for the network between frames;
// false when `wallSeconds` of real time pass first.
template <class Done>
bool RunFramesUntil(Engine& engine, Done done, double wallSeconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(wallSeconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.Tick(1.0 / 60.0);
        net::HttpSystem::Client().Wait(5);
    }
    return true;
}

}  // namespace hl::test
