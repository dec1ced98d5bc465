#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "shop/PaymentServiceFixture.h"
#include "support/LocalHttpServer.h"

extern char** environ;

namespace hl::test {
namespace {

// Ends the program if a check stops the test before it is stopped in order.
struct ChildGuard {
    pid_t pid = 0;
    ~ChildGuard() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

// The executable serves the same protocol, on the port it is given, until it is told to stop,
// and never prints its keys.
TEST(PaymentServiceProgram, ServesOnItsPortUntilStopped) {
    const PaymentKeys keys;
    const std::string down = LocalHttpServer::DownUrl("");
    const int port = std::stoi(down.substr(down.rfind(':') + 1));
    const std::string output = ::testing::TempDir() + "paysvc_program_output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string portText = std::to_string(port);
    const char* argv[] = {HOLDLINE_PAYSVC,
                          "--port",
                          portText.c_str(),
                          "--app-key",
                          keys.appKey.c_str(),
                          "--secret",
                          keys.secret.c_str(),
                          "--decrypt-key",
                          keys.decryptKey.c_str(),
                          "--plain",
                          nullptr};
    pid_t child = 0;
    ASSERT_EQ(
        posix_spawn(&child, HOLDLINE_PAYSVC, &actions, nullptr, const_cast<char**>(argv), environ),
        0);
    posix_spawn_file_actions_destroy(&actions);
    ChildGuard guard{child};

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(5, 0);
    const Json request = Signed(PayPalRequest(keys), keys.secret);
    std::optional<std::string> body;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!body && std::chrono::steady_clock::now() < deadline) {
        if (auto result =
                client.Post("/api/v1/payments/paypal", request.dump(), "application/json")) {
            body = result->body;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ASSERT_TRUE(body) << "the program never answered";
    const Json answer = Json::parse(*body);
    EXPECT_EQ(answer["status"], 1);
    EXPECT_EQ(
        answer["data"]["url"].get<std::string>().rfind("http://127.0.0.1:" + portText + "/pay/", 0),
        0u);

    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    guard.pid = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream file(output);
    std::stringstream printed;
    printed << file.rdbuf();
    EXPECT_NE(printed.str().find("http://127.0.0.1:" + portText + "/api/v1/"), std::string::npos)
        << printed.str();
    for (const std::string& secret : {keys.appKey, keys.secret, keys.decryptKey}) {
        EXPECT_EQ(printed.str().find(secret), std::string::npos);
    }
}

}  // namespace
}  // namespace hl::test
