// scripts/setup against stand-ins for the package tools, put first on the PATH:
// no package is really installed and nothing waits for real.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "base/TempDataDir.h"

namespace {

// The result of one run of the script. An exit code of -1 stands for a run that did not end by
// itself, such as one killed by a signal.
struct SetupRun {
    int exitCode;
    std::string calls;  // one line per apt-get or sleep call
};

// apt-get fails with `failure` on its first `failures` calls, then succeeds.
SetupRun runSetup(const TempDataDir& dir, int failures, const std::string& failure)
{
    const std::string bin = dir.path() + "bin/";
    std::filesystem::create_directories(bin);
    const auto tool = [&](const std::string& name, const std::string& body) {
        std::ofstream(bin + name) << "#!/bin/sh\n" << body << "\n";
        // The execute bit is needed: the shell passes over a file it cannot execute and would go
        // on to the real tool further along the PATH.
        std::filesystem::permissions(bin + name, std::filesystem::perms::owner_all);
    };
    // Every package query fails, as for a package that is not installed, and id answers 0, the
    // user id of root.
    tool("dpkg-query", "exit 1");
    tool("id", "echo 0");
    tool("sleep", "echo sleep \"$@\" >> " + dir.path() + "calls");
    // A counter file carries the number of earlier calls from one process to the next. With
    // failures at 2, the calls that read 0 and 1 fail and the one that reads 2 succeeds. The
    // message stands in single quotes, so it must not contain one.
    tool("apt-get", "echo apt-get \"$@\" >> " + dir.path() + "calls\n" + "n=$(cat " + dir.path() +
                        "count 2>/dev/null || echo 0)\n" + "echo $((n + 1)) > " + dir.path() + "count\n" +
                        "if [ \"$n\" -lt " + std::to_string(failures) + " ]; then echo '" + failure +
                        "' >&2; exit 100; fi");
    const std::string command = "PATH='" + bin + "':\"$PATH\" bash '" DWELL_SOURCE_DIR "/scripts/setup' > '" +
                                dir.path() + "out' 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.read("calls")};
}

std::size_t count(const std::string& text, const std::string& word)
{
    std::size_t n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(SetupTest, WaitsWhileAnotherInstallHoldsTheLock)
{
    TempDataDir dir;
    const SetupRun run =
        runSetup(dir, 2, "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)");
    EXPECT_EQ(run.exitCode, 0) << dir.read("out");
    // Two refused calls and two that succeed, one of which is the install. Each refusal costs one
    // sleep.
    EXPECT_EQ(count(run.calls, "apt-get"), 4u) << run.calls;
    EXPECT_EQ(count(run.calls, "sleep"), 2u) << run.calls;
    EXPECT_EQ(count(run.calls, "install -y"), 1u) << run.calls;
    EXPECT_NE(dir.read("out").find("waiting"), std::string::npos);
}

TEST(SetupTest, OtherFailuresEndItAtOnce)
{
    TempDataDir dir;
    // One failure is enough here: a retry would succeed and show up as a second call, so a count
    // of 1 proves that there was none.
    const SetupRun run = runSetup(dir, 1, "E: The repository is not signed.");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(count(run.calls, "apt-get"), 1u) << run.calls;
    EXPECT_EQ(count(run.calls, "sleep"), 0u) << run.calls;
    EXPECT_NE(dir.read("out").find("not signed"), std::string::npos);
}

}  // namespace
