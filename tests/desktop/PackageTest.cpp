// The two Debian packages `cpack` makes of the build: lintian finds no error
// or warning in either, and each carries what its use needs: the game no
// database library, the server its two.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/TempDataDir.h"

#if defined(DWELL_CPACK_CONFIG) && defined(DWELL_EXE)

namespace {

// Standard output and error of a shell command, and its exit status.
std::string output(const std::string& command, int& status)
{
    std::string text;
    FILE* out = popen((command + " 2>&1").c_str(), "r");
    if (!out) return text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    status = pclose(out);
    return text;
}

}  // namespace

TEST(Packages, LintianFindsNoErrorOrWarningAndEachCarriesItsOwnLibraries)
{
    int status = -1;
    if (output("command -v lintian", status).empty()) GTEST_SKIP() << "no lintian here (scripts/setup installs it)";
    TempDataDir temp;
    const std::string made =
        output("cpack -G DEB --config '" DWELL_CPACK_CONFIG "' -B '" + temp.path() + "packages'", status);
    ASSERT_EQ(status, 0) << made;
    const std::string game = temp.path() + "packages/dwell_*.deb";
    const std::string server = temp.path() + "packages/dwell-backend_*.deb";

    const std::string lint = "\n" + output("lintian --fail-on error,warning " + game + " " + server, status);
    EXPECT_EQ(status, 0) << lint;
    EXPECT_EQ(lint.find("\nE: "), std::string::npos) << lint;
    EXPECT_EQ(lint.find("\nW: "), std::string::npos) << lint;

    const std::string gameNeeds = output("dpkg-deb -f " + game + " Depends", status);
    const std::string serverNeeds = output("dpkg-deb -f " + server + " Depends", status);
    for (const char* library : {"libpq", "libsqlite3"}) {
        EXPECT_EQ(gameNeeds.find(library), std::string::npos) << gameNeeds;
        EXPECT_NE(serverNeeds.find(library), std::string::npos) << serverNeeds;
    }
}

#endif
