// LogCapture: collects every log line while it is alive, instead of letting
// them reach standard error, and restores the previous sink when destroyed.
// Captures nest. For tests and for tools that report what was logged.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Log.h"

namespace engine {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> getLines() const;
    // Lines that contain `text`.
    std::size_t countContaining(const std::string& text) const;
    void clear();

private:
    struct Lines {
        mutable std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<Lines> _lines;
    LogSink _previous;
};

}  // namespace engine
