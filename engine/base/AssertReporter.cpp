#include "base/AssertReporter.h"

#include <cstdarg>

#include "base/Format.h"
#include "base/Log.h"

namespace engine {

namespace {
AssertReporter* instance = nullptr;
}  // namespace

AssertReporter* AssertReporter::getInstance()
{
    if (!instance) instance = new AssertReporter();
    return instance;
}

void AssertReporter::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

void AssertReporter::report(const char* function, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = formatTextV(format, args);
    va_end(args);
    const std::string message = formatText("%s function:%s line:%d", text.c_str(), function, line);

    Presenter presenter;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The same fault met again at the same place (a missing picture asked
        // for by every car, every frame) says nothing new: one box per fault.
        if (!_reported.insert(message).second) return;
        _messages.push_back(message);
        presenter = _presenter;
    }
    log("%s: %s", title, message.c_str());
    // Outside the lock: a presenter may run a modal loop that asserts again.
    if (presenter) presenter(title, message);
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

}  // namespace engine
