#include "base/AssertReporter.h"

#include <cstdarg>
#include <cstdio>

#include "base/Log.h"

namespace engine {

AssertReporter* AssertReporter::getInstance()
{
    static AssertReporter* instance = new AssertReporter();
    return instance;
}

void AssertReporter::report(const char* function, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(size));
    }
    va_end(args);

    const int fullSize = std::snprintf(nullptr, 0, "%s function:%s line:%d", text.c_str(), function, line);
    std::string message(static_cast<std::size_t>(fullSize) + 1, '\0');
    std::snprintf(message.data(), message.size(), "%s function:%s line:%d", text.c_str(), function, line);
    message.resize(static_cast<std::size_t>(fullSize));

    log("%s: %s", kTitle, message.c_str());
    Presenter presenter;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _messages.push_back(message);
        presenter = _presenter;
    }
    // Outside the lock: a presenter may run a modal loop that asserts again.
    if (presenter) presenter(kTitle, message);
}

void AssertReporter::setPresenter(Presenter presenter)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _presenter = std::move(presenter);
}

std::vector<std::string> AssertReporter::getMessages() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _messages;
}

std::size_t AssertReporter::getCount() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _messages.size();
}

void AssertReporter::clear()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _messages.clear();
}

}  // namespace engine
