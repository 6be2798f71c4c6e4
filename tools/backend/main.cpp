// dwell-backend: serves remote settings, rankings and profile pictures to Dwell games.
#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BackendConfig.h"
#include "BackendServer.h"
#include "SqliteRankingStore.h"

namespace {

// Every open connection is a descriptor: take all the system allows.
void raiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// --check: the full integrity check of a SQLite file, for an operator who
// was told the file is damaged, or before trusting a restored copy.
int checkDatabase(const std::string& path)
{
    if (path.rfind("postgres", 0) == 0) {
        std::fprintf(stderr, "dwell-backend: --check checks SQLite files; PostgreSQL has its own tools\n");
        return 2;
    }
    std::string report;
    if (!backend::SqliteRankingStore::check(path, report)) {
        std::fprintf(stderr, "dwell-backend: %s\n", report.c_str());
        return 1;
    }
    std::printf("dwell-backend: database %s is sound (PRAGMA integrity_check: ok)\n", path.c_str());
    return 0;
}

}  // namespace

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
    if (config.wantsCheck) return checkDatabase(config.databasePath);
    raiseDescriptorLimit();
    // Interrupt and terminate are taken by a thread of their own, so stopping
    // the server never runs inside a signal handler. Blocked before any
    // thread starts, so every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    backend::BackendServer server(config);
    if (!server.init(error)) {
        std::fprintf(stderr, "dwell-backend: %s\n", error.c_str());
        return 1;
    }
    const int port = server.port();
    std::thread([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    }).detach();
    const bool isPostgres = config.databasePath.rfind("postgres", 0) == 0;
    std::printf("dwell-backend: serving http://%s:%d/ (database %s, %lld players)\n", config.host.c_str(),
                port, isPostgres ? "PostgreSQL" : config.databasePath.c_str(),
                static_cast<long long>(server.store().playerCount()));
    std::fflush(stdout);
    server.run();
    return 0;
}
