/*
 * Holds the parts of the store that do not depend on the database: choosing the implementation
 * from the address, and helpers built on the virtual calls. The blocking write wraps the
 * asynchronous one, and both friendship helpers end in the same bulk insert. The free functions at
 * the end keep no state; they pick out changed stages and draw random ids and secrets.
 */
#include "RankingStore.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <future>
#include <sstream>

#include "PostgresRankingStore.h"
#include "SqliteRankingStore.h"

namespace backend {

std::unique_ptr<RankingStore> RankingStore::open(const std::string& database, int connections,
                                                 std::string& error)
{
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    const bool isPostgres = database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
    if (isPostgres) return PostgresRankingStore::open(database, connections, error);
    return SqliteRankingStore::open(database, connections, error);
}

std::int64_t RankingStore::record(const PlayerReport& report)
{
    std::promise<std::int64_t> stored;
    std::future<std::int64_t> userId = stored.get_future();
    // The callback may run on another thread and refers to this stack frame; blocking in get()
    // keeps the promise alive until then.
    submit(report, [&stored](std::int64_t id) { stored.set_value(id); });
    return userId.get();
}

bool RankingStore::addFriendship(const std::string& fbId, const std::string& friendFbId)
{
    std::string error;
    return !fbId.empty() && !friendFbId.empty() && addFriendships({{fbId, friendFbId}}, error);
}

bool RankingStore::loadFriends(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read friends file " + path;
        return false;
    }
    std::vector<Friendship> friendships;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first, second, extra;
        words >> first >> second >> extra;
        if (first.empty()) continue;
        if (second.empty() || !extra.empty()) {
            error = path + ":" + std::to_string(number) + ": expected two Facebook ids";
            return false;
        }
        friendships.emplace_back(first, second);
    }
    // Reached only once every line has parsed, so a malformed last line leaves the database
    // untouched.
    if (!addFriendships(friendships, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::vector<std::pair<int, int>> changedStages(const std::vector<std::pair<int, int>>& sent,
                                               std::vector<std::pair<int, int>> stored)
{
    std::sort(stored.begin(), stored.end());
    std::vector<std::pair<int, int>> changed;
    for (const auto& stage : sent) {
        // INT_MIN sorts before any real count, so the search lands on the stage's first entry:
        // with (3,2) and (5,1) stored, a sent (5,4) finds (5,1) and counts as changed.
        const auto found = std::lower_bound(stored.begin(), stored.end(), std::pair{stage.first, INT_MIN});
        if (found == stored.end() || found->first != stage.first || found->second != stage.second) {
            changed.push_back(stage);
        }
    }
    return changed;
}

std::int64_t randomPlayerId()
{
    for (;;) {
        std::uint64_t bits = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&bits), sizeof bits) != 1) return 0;
        // Clearing the top bit keeps the id non-negative; 0 is drawn again because it signals
        // failure.
        const auto id = static_cast<std::int64_t>(bits & 0x7FFFFFFFFFFFFFFFull);
        if (id != 0) return id;
    }
}

std::string randomSecret()
{
    unsigned char bytes[64];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

}  // namespace backend
