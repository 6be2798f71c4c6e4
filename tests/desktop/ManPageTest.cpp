// The man pages, dwell(6) and dwell-backend(8), name every flag the programs'
// --help lists, and no other: a flag added to one and not the other fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#if defined(DWELL_EXE) && defined(DWELL_BACKEND_EXE)

namespace {

std::set<std::string> flagsIn(std::string text)
{
    // roff writes a hyphen as "\-".
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::set<std::string> flags;
    const std::regex flag(R"((^|[^A-Za-z0-9-])(--[a-z][a-z-]*[a-z]))");
    for (auto at = std::sregex_iterator(text.begin(), text.end(), flag); at != std::sregex_iterator(); ++at)
        flags.insert((*at)[2]);
    return flags;
}

std::string helpOf(const std::string& program)
{
    std::string text;
    if (FILE* out = popen(("'" + program + "' --help 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
        pclose(out);
    }
    return text;
}

}  // namespace

TEST(ManPages, NameEveryFlagOfTheirProgramsHelp)
{
    const struct {
        const char* program;
        const char* page;
    } cases[] = {
        {DWELL_EXE, DWELL_SOURCE_DIR "/desktop/dwell.6"},
        {DWELL_BACKEND_EXE, DWELL_SOURCE_DIR "/tools/backend/dwell-backend.8"},
    };
    for (const auto& c : cases) {
        std::ifstream in(c.page);
        std::stringstream page;
        page << in.rdbuf();
        const std::set<std::string> help = flagsIn(helpOf(c.program));
        ASSERT_GT(help.size(), 5u) << c.program;
        EXPECT_EQ(flagsIn(page.str()), help) << c.page;
    }
}

#endif
