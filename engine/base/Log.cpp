/*
 * Formats a line, strips its trailing line ends, counts it and passes it to the sink or to
 * standard error. The counter and the sink live in one state object behind one mutex, so lines
 * from different threads come out one at a time.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "base/Format.h"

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
    va_list args;
    va_start(args, format);
    // Formatted before the lock is taken, so other threads wait only for the counting and the
    // output.
    std::string line = formatTextV(format, args);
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
    // Swapped under the lock that lines are delivered under, so the old sink is no longer running
    // once this returns.
    LogSink previous = std::move(s.sink);
    s.sink = std::move(sink);
    return previous;
}

}  // namespace engine
