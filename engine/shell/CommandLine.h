// CommandLine: reads the shell's flags into ShellOptions. The flags are the
// contract that tests, benchmarks and CI drive `dwell` with.
#pragma once

#include <string>
#include <vector>

#include "shell/ShellOptions.h"

namespace engine {

class CommandLine {
public:
    // Fills `options` from the arguments after the program name; on a bad flag
    // or value returns false and says which one in `error`.
    static bool parse(const std::vector<std::string>& arguments, ShellOptions& options, std::string& error);
    static bool parse(int argc, char** argv, ShellOptions& options, std::string& error);

    static std::string usage(const std::string& programName);
};

}  // namespace engine
