// ProgramRun: runs the built `dwell` headless with the given flags, its data in
// DIR and its output in DIR.log, and reads the report it wrote to DIR.json (a
// discarded JSON value when it wrote none); and the size of a PNG it saved.
// For tests of the whole program.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

// Width and height from a PNG's header; zeros when the bytes are no PNG.
inline std::pair<int, int> pngSize(const std::string& bytes)
{
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto big = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {big(16), big(20)};
}

#ifdef DWELL_EXE

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not exit by itself
    nlohmann::json report;
};

inline ProgramRun runProgram(const std::string& flags, const std::string& dir)
{
    const std::string command = "'" DWELL_EXE "' --headless " + flags + " --data-dir '" + dir +
                                "' --report '" + dir + ".json' >'" + dir + ".log' 2>&1";
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir + ".json");
    run.report = nlohmann::json::parse(in, nullptr, false);
    return run;
}

#endif
