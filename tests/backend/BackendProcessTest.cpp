// The dwell-backend program as an operator starts it: what ends its start,
// and how it ends.
#include <gtest/gtest.h>
#include <pwd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "RankingStore.h"
#include "backend/BackendProcess.h"
#include "backend/RawConnection.h"
#include "backend/RunningBackend.h"
#include "backend/TempDirectory.h"
#include "network/BackendRequest.h"

using namespace std::chrono_literals;

namespace {

// A database made by the backend itself, with a few players, closed cleanly.
void makeDatabase(const std::string& path)
{
    std::string error;
    auto store = backend::RankingStore::open(path, 1, error);
    ASSERT_TRUE(store) << error;
    for (int i = 0; i < 200; ++i) {
        backend::PlayerReport report;
        report.name = "player" + std::to_string(i);
        report.emblem = i % 90;
        report.stageEmblems = {{11, 1}, {12, 2}};
        ASSERT_NE(store->record(report), 0);
    }
}

int portOf(const std::string& servingLine)
{
    const auto colon = servingLine.find(':', servingLine.find("http://") + 7);
    return colon == std::string::npos ? 0 : std::atoi(servingLine.c_str() + colon + 1);
}

}  // namespace

TEST(BackendProcessTest, ASecondProcessOnAPortInUseFailsAtStart)
{
    RunningBackend first;
    ASSERT_EQ(first.error(), "");
    BackendProcess second({"--port", std::to_string(first.port()), "--database", ":memory:"});
    // waitForExit gives an empty optional on a timeout, so a second process that kept running
    // would fail this check too.
    EXPECT_EQ(second.waitForExit(5s), 1);
    EXPECT_NE(second.errors().find("cannot listen on 127.0.0.1:" + std::to_string(first.port()) +
                                   ": Address already in use"),
              std::string::npos)
        << second.errors();
    // The first one still answers.
    EXPECT_TRUE(first.get(first.baseUrl() + "qor_api/setting.php?n=0&lastupdate="));
}

TEST(BackendProcessTest, SigtermEndsWithinTwoSecondsDespiteIdleClients)
{
    // Port 0 lets the system pick a free one, so the real port has to be read from the serving
    // line.
    BackendProcess backend({"--port", "0", "--database", ":memory:"});
    ASSERT_TRUE(backend.waitUntilServing(5s)) << backend.errors();
    const int port = portOf(backend.output());
    ASSERT_GT(port, 0) << backend.output();
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 20; ++i) {
        clients.push_back(std::make_unique<RawConnection>(port));
        // Ten clients stay silent and ten stop in the middle of a request, before the blank line
        // that would end the headers. The vector keeps all of them connected while the program is
        // told to stop.
        if (i % 2) clients.back()->send("GET /qor_api/setting.php HTTP/1.1\r\n");
    }
    // A third kind of client: its request is answered, and the connection then stays open.
    RawConnection kept(port);
    kept.send("GET /qor_api/setting.php?n=0 HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_NE(kept.receive(1s, nullptr, "\r\n\r\n").find("200 OK"), std::string::npos);
    backend.sendSignal(SIGTERM);
    // A status of 0 means the program handled the signal itself; being ended by SIGTERM would be
    // reported as 128 + 15 = 143.
    EXPECT_EQ(backend.waitForExit(2s), 0) << "still running 2 s after SIGTERM";
}

TEST(BackendProcessTest, ADamagedDatabaseEndsTheStartWithSqlitesReason)
{
    TempDirectory directory;
    const std::string garbage = directory.file("garbage.db");
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // program opens it.
    std::ofstream(garbage) << std::string(8192, 'G');
    const std::string damaged = directory.file("damaged.db");
    makeDatabase(damaged);
    {
        // Every page past the first two overwritten: the schema still reads, the trees do not.
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // Opening for both reading and writing keeps the old contents. The write starts at byte
        // 8192 and covers 16384 bytes, leaving the file header in place, so this case gets past
        // the check that stops the garbage file.
        file.seekp(2 * 4096);
        file << std::string(4 * 4096, '\x5a');
    }
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {{garbage, "file is not a database"}, {damaged, "is damaged"}};
    for (const Case& c : cases) {
        BackendProcess backend({"--port", "0", "--database", c.path});
        EXPECT_EQ(backend.waitForExit(5s), 1) << c.path;
        EXPECT_NE(backend.errors().find(c.reason), std::string::npos) << backend.errors();
        EXPECT_NE(backend.errors().find(c.path), std::string::npos) << backend.errors();
    }
}

TEST(BackendProcessTest, AReadOnlyFileOrDirectoryEndsTheStartWithItsReason)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        fs::perms file;
        const char* reason;
    };
    const Case cases[] = {
        {"a read-only file", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         " is read-only: attempt to write a readonly database"},
        // SQLite keeps the log beside the file: a read-only directory is not damage.
        {"a writable file in a read-only directory", fs::perms::all, "must be writable"},
    };
    for (const Case& c : cases) {
        TempDirectory directory;
        const std::string path = directory.file("players.db");
        makeDatabase(path);
        std::optional<std::pair<uid_t, gid_t>> asUser;
        if (geteuid() == 0) {
            // Root writes whatever the permissions say: run the program as an unprivileged user.
            const passwd* nobody = getpwnam("nobody");
            ASSERT_TRUE(nobody);
            asUser = std::pair{nobody->pw_uid, nobody->pw_gid};
            ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        fs::permissions(path, c.file);
        fs::permissions(directory.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
        BackendProcess backend({"--port", "0", "--database", path}, asUser);
        const auto status = backend.waitForExit(5s);
        if (status == 127) GTEST_SKIP() << "the program cannot be run as nobody from this checkout";
        EXPECT_EQ(status, 1) << c.what;
        EXPECT_NE(backend.errors().find(path), std::string::npos) << backend.errors();
        EXPECT_NE(backend.errors().find(c.reason), std::string::npos) << backend.errors();
        EXPECT_EQ(backend.errors().find("damaged"), std::string::npos) << backend.errors();
    }
}

TEST(BackendProcessTest, AStartThatCannotListenLeavesNoDatabaseBehind)
{
    RunningBackend first;
    ASSERT_EQ(first.error(), "");
    TempDirectory directory;
    const std::string path = directory.file("players.db");
    BackendProcess second({"--port", std::to_string(first.port()), "--database", path});
    EXPECT_EQ(second.waitForExit(5s), 1);
    EXPECT_NE(second.errors().find("Address already in use"), std::string::npos) << second.errors();
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

TEST(BackendProcessTest, SigtermWithNothingUnderWayEndsAtOnceAndKeepsEveryWrite)
{
    TempDirectory directory;
    const std::string path = directory.file("players.db");
    const std::string saltFile = directory.file("salt");
    std::ofstream(saltFile) << RunningBackend::kSalt << "\n";
    BackendProcess serving({"--port", "0", "--database", path, "--salt-file", saltFile});
    ASSERT_TRUE(serving.waitUntilServing(5s)) << serving.errors() << serving.output();
    const int port = portOf(serving.output());
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    // One player's uploads, each a write of its own.
    RankingRequest request;
    request.baseUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
    request.salt = RunningBackend::kSalt;
    for (int i = 0; i < 300; ++i) {
        request.emblemTotal = 3 + i % 3;
        request.stageEmblems = {{1, 3}, {2, i % 3}};
        request.log = RankingRequest::Log{2, i % 3, 10, 90, 80, 100};
        const auto reply = client.Get(BackendRequest::rankingUrl(request).substr(request.baseUrl.size() - 1));
        ASSERT_TRUE(reply && reply->status == 200) << i << ": " << (reply ? reply->body : "no reply");
        if (i == 0) request.userId = nlohmann::json::parse(reply->body)["userID"];
    }
    serving.sendSignal(SIGTERM);
    EXPECT_EQ(serving.waitForExit(1s), 0) << "still running 1 s after SIGTERM";
    std::string error;
    auto store = backend::RankingStore::open(path, 1, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->logCount(), 300);
}
