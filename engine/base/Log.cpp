#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::uint64_t lineCount = 0;
    LogSink sink;
};

LogState& state()
{
    static LogState* instance = new LogState();  // outlives every static that logs at exit
    return *instance;
}
}  // namespace

void log(const char* format, ...)
{
    char small[512];
    std::string line;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (size >= static_cast<int>(sizeof small)) {
        line.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        line.resize(static_cast<std::size_t>(size));
    } else if (size > 0) {
        line.assign(small, static_cast<std::size_t>(size));
    }
    va_end(args);
    while (!line.empty() && line.back() == '\n') line.pop_back();

    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.lineCount;
    if (s.sink) {
        s.sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::uint64_t getLogLineCount()
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.lineCount;
}

LogSink setLogSink(LogSink sink)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    LogSink previous = std::move(s.sink);
    s.sink = std::move(sink);
    return previous;
}

}  // namespace engine
