// scripts/web-deps on a PATH that lacks one of the tools it builds with: it stops at once, before
// fetching or building anything, and names what is missing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

// These are linked into a directory that becomes the script's whole PATH, so a tool the script
// starts using has to be added here too. The test itself starts the script with the bash from it.
const char* const kTools[] = {"bash",        "dirname", "nproc", "grep",  "emcc",  "emcmake",
                              "emconfigure", "emmake",  "cmake", "meson", "ninja", "pkg-config",
                              "node",        "apt-get", "make",  "dpkg"};

// The path of `tool` on this machine's PATH.
std::string installed(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        // The last directory has no colon after it; min turns npos into the string's end. For
        // "/bin:/usr/bin" the pieces are 0 to 4 and 5 to 13, and start 14 then ends the loop.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / tool;
        if (fs::exists(candidate)) return candidate.string();
        start = end + 1;
    }
    return {};
}

TEST(WebDepsTest, NamesTheMissingToolAndBuildsNothing)
{
    struct Case {
        const char* missing;  // left off the PATH, or given a dpkg that knows no package
        const char* message;
    };
    const Case cases[] = {
        {"emcc", "emcc is not installed"},
        {"meson", "meson is not installed"},
        {"node-acorn", "node-acorn is not installed"},
    };
    for (const Case& c : cases) {
        TempDataDir dir;
        const std::string bin = dir.path() + "bin/";
        fs::create_directories(bin);
        for (const char* tool : kTools) {
            if (std::string(tool) == c.missing) continue;
            // node-acorn is looked up as a package and not as a program, so it is made missing by
            // a dpkg that fails every call.
            if (std::string(tool) == "dpkg" && std::string(c.missing) == "node-acorn") {
                std::ofstream(bin + "dpkg") << "#!/bin/sh\nexit 1\n";
                fs::permissions(bin + "dpkg", fs::perms::owner_all);
                continue;
            }
            const std::string real = installed(tool);
            // A tool absent from this machine would stop the script for a reason other than the
            // case's own.
            ASSERT_FALSE(real.empty()) << tool << " is not installed (scripts/setup)";
            fs::create_symlink(real, bin + tool);
        }
        // The cache directory does not exist yet, so finding it afterwards would show that the
        // script had begun its work.
        const std::string command = "PATH='" + bin + "' DWELL_WEB_DEPS='" + dir.path() + "cache' '" + bin +
                                    "bash' '" DWELL_SOURCE_DIR "/scripts/web-deps' > '" + dir.path() +
                                    "out' 2>&1";
        const int status = std::system(command.c_str());
        // Only a normal exit has a status to read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.missing;
        EXPECT_NE(dir.read("out").find(c.message), std::string::npos) << dir.read("out");
        EXPECT_FALSE(fs::exists(dir.path() + "cache")) << c.missing;
    }
}

}  // namespace
