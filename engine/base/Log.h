// The engine's log: printf-style lines, counted, safe to call from any thread.
// Lines go to standard error unless a sink takes them (LogFile in a run of the
// program, LogCapture in tests). A notice is a line the user should act on:
// sinks that keep the diagnostic lines out of sight still show notices.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { diagnostic, notice };

// One diagnostic line; a trailing line end in the format is not needed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line the user should act on (a missing asset directory, a save that
// cannot be written, no sound device).
void logNotice(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines logged since the process started.
std::uint64_t getLogLineCount();

using LogSink = std::function<void(LogLevel level, const std::string& line)>;
// While a sink is set, it receives every line instead of standard error.
// Returns the sink it replaces (empty for standard error). The sink runs on
// the logging thread, under the log's lock: it must not log.
LogSink setLogSink(LogSink sink);

}  // namespace engine
