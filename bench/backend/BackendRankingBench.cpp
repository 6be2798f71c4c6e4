// The reference backend under a bounded load: 10,000 stored players in a
// SQLite file and a fixed number of ranking requests from a few keep-alive
// clients on loopback, each request signed and addressed exactly as the game
// does it. bench/backend/load.sh measures the program from outside with wrk.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "BackendServer.h"
#include "network/BackendRequest.h"

namespace {

constexpr int kPlayers = 10000;
constexpr int kStages = 24;
constexpr int kClients = 4;
// Four clients at 5,000 requests each make 20,000 requests per benchmark iteration.
constexpr int kRequestsPerClient = 5000;
// Goes into both the server's configuration and every request, so that the two sides sign alike.
constexpr const char* kSalt = "bench-salt";

// Gives stages 1 to 24 between 0 and 3 emblems each. It takes 24 draws from the caller's
// generator, so changing kStages also shifts every later draw.
std::vector<std::pair<int, int>> stagesOf(std::mt19937& random)
{
    std::vector<std::pair<int, int>> stages;
    for (int stage = 0; stage < kStages; ++stage)
        stages.emplace_back(1 + stage, static_cast<int>(random() % 4));
    return stages;
}

// Returns the players' ids, in seeding order.
std::vector<std::int64_t> seedPlayers(backend::RankingStore& store)
{
    // The fixed seed stores the same players on every run, which keeps results comparable.
    std::mt19937 random(7);
    std::vector<std::int64_t> ids;
    for (int player = 1; player <= kPlayers; ++player) {
        backend::PlayerReport report;
        report.coin = static_cast<int>(random() % 100000);
        report.name = "player" + std::to_string(player);
        if (player % 3 == 0) report.fbId = "fb" + std::to_string(player);
        report.stageEmblems = stagesOf(random);
        for (const auto& [stage, emblems] : report.stageEmblems) report.emblem += emblems;
        // Player n's id lands at index n - 1, which runClient relies on.
        ids.push_back(store.record(report));
    }
    // Links each Facebook player to the one 30 further on: fb3 to fb33, up to fb9969 to fb9999.
    // Both steps are multiples of 3, so both ends were stored with a Facebook id.
    for (int player = 3; player + 30 <= kPlayers; player += 3) {
        store.addFriendship("fb" + std::to_string(player), "fb" + std::to_string(player + 30));
    }
    return ids;
}

// One client's share: requests from random known players, a third of them
// with Facebook and every tenth an upload with its game log. Latencies in µs.
std::vector<double> runClient(int port, const std::vector<std::int64_t>& ids, unsigned seed, int& failures)
{
    std::mt19937 random(seed);
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    // The path already comes as a finished URL from BackendRequest, so httplib must not encode it
    // again.
    client.set_url_encode(false);
    std::vector<double> latencies;
    latencies.reserve(kRequestsPerClient);
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    for (int i = 0; i < kRequestsPerClient; ++i) {
        const int player = 1 + static_cast<int>(random() % kPlayers);
        RankingRequest request;
        request.baseUrl = base;
        request.salt = kSalt;
        request.userId = std::to_string(ids[player - 1]);
        request.money = static_cast<int>(random() % 100000);
        request.stageEmblems = stagesOf(random);
        for (const auto& [stage, emblems] : request.stageEmblems) request.emblemTotal += emblems;
        if (i % 10 == 0) request.log = RankingRequest::Log{1, 2, 30, 85, 70, 120};
        // The same rule as in seedPlayers, so a request with Facebook open names a player stored
        // with that id.
        request.isFacebookOpen = player % 3 == 0;
        request.accessToken = "token";
        request.fbId = "fb" + std::to_string(player);
        request.fbName = request.userName = "player " + std::to_string(player);
        // Cuts off the host but keeps the slash that ends the base: with port 8080 the base has 22
        // characters and the path starts at index 21.
        const std::string path = BackendRequest::rankingUrl(request).substr(base.size() - 1);

        // The clock starts after the request is built, so a latency covers the HTTP exchange
        // alone.
        const auto start = std::chrono::steady_clock::now();
        const auto result = client.Get(path.c_str());
        const auto end = std::chrono::steady_clock::now();
        // A failed request is counted here, yet its latency still joins the others below.
        if (!result || result->status != 200 || result->body.size() < 20) ++failures;
        latencies.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    return latencies;
}

// Seeds a server of its own, lets the clients load it from their threads, then merges their
// latencies into percentiles and throughput.
void BM_BackendRankingRequests(benchmark::State& state)
{
    backend::BackendConfig config;
    // Port 0 lets the system choose a free port, read back after init; below, 0 also marks a
    // failed start.
    config.port = 0;
    config.salt = kSalt;
    // Every client is 127.0.0.1.
    config.writeLimit = 0;
    config.newPlayerLimit = 0;
    const auto directory =
        std::filesystem::temp_directory_path() / ("dwell-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    config.databasePath = (directory / "players.db").string();
    backend::BackendServer server(config);
    std::string error;
    const int port = server.init(error) ? server.port() : 0;
    if (port == 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Seeding ends before the serving thread starts, so no request meets a half-filled store.
    const std::vector<std::int64_t> ids = seedPlayers(server.store());
    std::thread serving([&server] { server.run(); });

    std::vector<double> latencies;
    int failures = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Latencies and seconds describe the last iteration only, while failures add up over all
        // of them.
        latencies.clear();
        // Both vectors get their full size first, so each thread writes to its own slot without a
        // lock and nothing moves under it.
        std::vector<std::vector<double>> perClient(kClients);
        std::vector<int> clientFailures(kClients, 0);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] { perClient[c] = runClient(port, ids, 100 + c, clientFailures[c]); });
        }
        for (std::thread& client : clients) client.join();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (int c = 0; c < kClients; ++c) {
            latencies.insert(latencies.end(), perClient[c].begin(), perClient[c].end());
            failures += clientFailures[c];
        }
    }
    // The server is stopped first so that run() can return; joining before that would wait
    // forever.
    server.stop();
    serving.join();

    std::sort(latencies.begin(), latencies.end());
    // Needs the sorted latencies. With 20,000 of them, p = 0.50 reads index 10,000; the minimum
    // keeps p = 1 inside the vector, and the division turns microseconds into milliseconds.
    const auto percentile = [&](double p) {
        return latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(p * latencies.size()))] /
               1000.0;
    };
    state.counters["requests_per_second"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["failures"] = failures;
    state.counters["players"] = static_cast<double>(server.store().playerCount());
    std::filesystem::remove_all(directory);
}

}  // namespace

// Real time is measured because the work happens on other threads, which this thread's CPU time
// would miss.
BENCHMARK(BM_BackendRankingRequests)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
