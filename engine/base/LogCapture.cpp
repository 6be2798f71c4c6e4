/*
 * Swaps in a sink that appends each line to a list shared with the capture, and puts the old sink
 * back at destruction, so nested captures must end in reverse order.
 */
#include "base/LogCapture.h"

namespace engine {

LogCapture::LogCapture() : _lines(std::make_shared<Lines>())
{
    _previous = setLogSink([lines = _lines](LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> lock(lines->mutex);
        lines->lines.push_back(line);
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(_previous)); }

std::vector<std::string> LogCapture::getLines() const
{
    std::lock_guard<std::mutex> lock(_lines->mutex);
    return _lines->lines;
}

std::size_t LogCapture::countContaining(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(_lines->mutex);
    std::size_t count = 0;
    // A line counts once however often it holds the text; an empty text matches every line.
    for (const auto& line : _lines->lines) count += line.find(text) != std::string::npos;
    return count;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(_lines->mutex);
    _lines->lines.clear();
}

}  // namespace engine
