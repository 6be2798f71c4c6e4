// The engine's log: printf-style lines to standard error, counted, safe to
// call from any thread. A sink can take the lines instead (tests, the run
// report); see LogCapture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// One line; a trailing line end in the format is not needed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines logged since the process started.
std::uint64_t getLogLineCount();

using LogSink = std::function<void(const std::string& line)>;
// While a sink is set, it receives every line instead of standard error.
// Returns the sink it replaces (empty for standard error). The sink runs on
// the logging thread, under the log's lock: it must not log.
LogSink setLogSink(LogSink sink);

}  // namespace engine
