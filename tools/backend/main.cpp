// dwell-backend: serves remote settings and rankings to Dwell games.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BackendConfig.h"
#include "BackendServer.h"

int main(int argc, char** argv)
{
    backend::BackendConfig config = backend::BackendConfig::defaults();
    std::string error;
    if (!config.applyArguments(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "dwell-backend: %s\n(see dwell-backend --help)\n", error.c_str());
        return 2;
    }
    if (config.wantsHelp) {
        std::fputs(backend::BackendConfig::usage().c_str(), stdout);
        return 0;
    }
    backend::BackendServer server(config);
    if (!server.init(error)) {
        std::fprintf(stderr, "dwell-backend: %s\n", error.c_str());
        return 1;
    }
    const int port = server.bind(error);
    if (port == 0) {
        std::fprintf(stderr, "dwell-backend: %s\n", error.c_str());
        return 1;
    }
    // Interrupt and terminate are taken by a thread of their own, so stopping
    // the server never runs inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    }).detach();
    std::printf("dwell-backend: serving http://%s:%d/ (database %s, %lld players)\n", config.host.c_str(),
                port, config.databasePath.c_str(), static_cast<long long>(server.store().playerCount()));
    std::fflush(stdout);
    return server.run() ? 0 : 1;
}
