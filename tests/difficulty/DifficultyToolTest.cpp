// dwell-difficulty as a program: its options, a real stage played by the real
// game from a fresh save and from the save with every upgrade, and nothing
// left in the temporary directory.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "backend/TempDirectory.h"

#if defined(DWELL_DIFFICULTY_EXE) && defined(DWELL_EXE)

namespace {

struct ToolRun {
    int status = -1;
    std::string out;  // stdout and stderr
};

ToolRun runTool(const std::string& arguments, const std::string& temporary)
{
    ToolRun run;
    const std::string command = "TMPDIR='" + temporary + "' '" DWELL_DIFFICULTY_EXE "' --dwell '" DWELL_EXE
                                "' --assets '" DWELL_ASSET_DIR "' " + arguments + " 2>&1";
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) run.out.append(buffer, n);
        const int status = pclose(out);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

TEST(DifficultyTool, AnswersItsOptionsAndPlaysAStageUnderItsOwnNumber)
{
    const struct {
        const char* arguments;
        int status;
        const char* printed;
    } cases[] = {
        {"--help", 0, "usage: dwell-difficulty"},
        {"--seeds 0", 2, "usage: dwell-difficulty"},
        {"--stages", 2, "usage: dwell-difficulty"},
        // Anchor Bay (stationID 1) is the fifth stage of the game, and keeps that number.
        {"--stages 1 --seeds 1 --jobs 2", 0, "| 5 | Harbour Line | Anchor Bay (1) |"},
    };
    for (const auto& c : cases) {
        TempDirectory temporary;
        const ToolRun run = runTool(c.arguments, temporary.path());
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.printed), std::string::npos) << c.arguments << "\n" << run.out;
        EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << c.arguments;
    }
}

}  // namespace

#endif
