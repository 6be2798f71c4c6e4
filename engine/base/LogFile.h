// LogFile: while alive, the log's lines go to a file (the program's is
// "dwell.log" in the data directory) instead of standard error; notices reach
// standard error as well, and every line does when asked to echo (--verbose).
// Past maxBytes the file becomes "<stem>.1.log" (replacing the one before) and
// a new one starts. Owns the open file; restores the previous sink when
// destroyed.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "base/Log.h"

namespace engine {

class LogFile {
public:
    static constexpr const char* fileName = "dwell.log";
    static constexpr long maxBytes = 1L << 20;

    // When the file cannot be opened, lines stay on standard error and one notice says so.
    LogFile(const std::string& path, bool echoesEverything);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return _state != nullptr; }
    // The name the full file is moved to: "dwell.log" keeps "dwell.1.log".
    static std::string previousPath(const std::string& path);

private:
    struct State;
    std::shared_ptr<State> _state;
    LogSink _previous;
};

}  // namespace engine
