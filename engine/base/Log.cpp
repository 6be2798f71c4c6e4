/*
 * Formats a message outside the lock, then counts and delivers it under the lock. The counter and
 * the sink share one mutex, so lines from several threads reach the sink one at a time. With no
 * sink set, the line goes to standard error.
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

void write(LogLevel level, const char* format, va_list args)
{
    std::string line = formatTextV(format, args);
    while (!line.empty() && line.back() == '\n') line.pop_back();

    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.lineCount;
    if (s.sink) {
        s.sink(level, line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}
}  // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(LogLevel::diagnostic, format, args);
    va_end(args);
}

void logNotice(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(LogLevel::notice, format, args);
    va_end(args);
}

std::uint64_t getLogLineCount()
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.lineCount;
}

// As write calls the sink under this same lock, the replaced sink is no longer running when this
// returns, and its owner may free what it used.
LogSink setLogSink(LogSink sink)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    LogSink previous = std::move(s.sink);
    s.sink = std::move(sink);
    return previous;
}

}  // namespace engine
