// holdline-paysvc: the local payment service, for playing and testing purchases without the
// real one. Listens on 127.0.0.1 until interrupted.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <string>

#include "paysvc/PaymentService.h"

int main(int argc, char** argv) {
    using namespace hl::paysvc;
    CLI::App app{"Local stand-in for the web payment service (loopback only)"};
    Config config;
    std::string fault = "none";
    std::string page = "interactive";
    bool plain = false;
    app.add_option("--port", config.port, "Port on 127.0.0.1 (0: any free port)");
    app.add_option("--app-key", config.appKey, "Application key the client sends")->required();
    app.add_option("--secret", config.secret, "Signing secret")->required();
    app.add_option("--decrypt-key", config.decryptKey, "Key the client deciphers answers with")
        ->required();
    app.add_option("--fault", fault,
                   "none, down, slow, garbage, http-error, refuse, wrong-key or page-hang");
    app.add_option("--page", page, "interactive, approve, cancel or error");
    app.add_option("--slow-seconds", config.slowSeconds, "Delay of the slow fault");
    app.add_flag("--plain", plain, "Answer orders in plain JSON instead of enciphered");
    CLI11_PARSE(app, argc, argv);

    const auto parsedFault = ParseFault(fault);
    const auto parsedPage = ParsePageOutcome(page);
    if (!parsedFault || !parsedPage) {
        std::fprintf(stderr, "unknown %s\n", parsedFault ? "page outcome" : "fault mode");
        return 2;
    }
    if (config.decryptKey.size() < 16) {
        std::fprintf(stderr, "the decryption key needs at least 16 characters\n");
        return 2;
    }
    config.fault = *parsedFault;
    config.page = *parsedPage;
    config.encipherOrders = !plain;

    // Blocked before the server's threads start, so they inherit the mask and the signal reaches
    // the sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    PaymentService service(config);
    if (!service.Start()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", config.port);
        return 1;
    }
    std::printf("payment service at %s (fault %s)\n", service.ApiUrl().c_str(),
                FaultName(config.fault));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    service.Stop();
    return 0;
}
