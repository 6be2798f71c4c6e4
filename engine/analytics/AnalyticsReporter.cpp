/*
 * Turns each analytics call into one JSON line and appends it to a file, normally from a
 * background thread. The public methods pass their data to add, which formats the line and queues
 * it; runWriter takes lines off the queue in order and gives them to write, which rotates and
 * appends. The queue and its flags are shared under one mutex, with one condition variable to wake
 * the writer and another to wake flush. Without threads, add calls write directly.
 */
#include "analytics/AnalyticsReporter.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Md5.h"
#include "base/Threads.h"

namespace engine {

namespace {

AnalyticsReporter* instance = nullptr;

std::string utcTimestamp()
{
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    long millis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
    return text;
}

// Returns -1 when the file can't be examined, for instance before the first line is written, and
// write then skips rotation.
long long fileSize(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

}  // namespace

AnalyticsReporter* AnalyticsReporter::getInstance()
{
    if (!instance) instance = new AnalyticsReporter();
    return instance;
}

void AnalyticsReporter::destroyInstance()
{
    // Deleting runs the destructor, which waits for the writer. A later getInstance builds a new
    // reporter with an empty session id and default settings.
    delete instance;
    instance = nullptr;
}

AnalyticsReporter::~AnalyticsReporter()
{
    {
        // Setting the flag under the mutex keeps the writer from missing it between testing its
        // wait condition and going to sleep.
        std::lock_guard<std::mutex> lock(_mutex);
        _isStopping = true;
    }
    _hasWork.notify_all();
    if (_writer.joinable()) _writer.join();
}

void AnalyticsReporter::setDirectory(std::string directory)
{
    // write joins directory and file name without a separator, so the slash is added here. An
    // empty string stays empty, which makes add use the writable path.
    if (!directory.empty() && directory.back() != '/') directory += '/';
    _directory = std::move(directory);
}

void AnalyticsReporter::setDebugLogEnabled(bool isEnabled)
{
    // Set before add, so the line that records switching the log on is itself logged, and the one
    // for switching it off is not.
    _isDebugLogEnabled = isEnabled;
    add("option", "debugLog", nullptr, "value", isEnabled ? "1" : "0");
}

void AnalyticsReporter::setSessionContinueSeconds(int seconds)
{
    add("option", "sessionContinueSeconds", nullptr, "value", std::to_string(seconds));
}

void AnalyticsReporter::setSecureTransportEnabled(bool isEnabled)
{
    add("option", "secureTransport", nullptr, "value", isEnabled ? "1" : "0");
}

void AnalyticsReporter::setLocationReportingEnabled(bool isEnabled)
{
    add("option", "locationReporting", nullptr, "value", isEnabled ? "1" : "0");
}

void AnalyticsReporter::startSession(const std::string& applicationKey)
{
    std::random_device random;
    // Two 8-digit hex numbers and the terminating zero.
    char id[17];
    std::snprintf(id, sizeof id, "%08x%08x", static_cast<unsigned>(random()),
                  static_cast<unsigned>(random()));
    // Assigned before add so that the sessionStart line already carries the new id.
    _sessionId = id;
    add("sessionStart", "", nullptr, "appKeyMd5", md5Hex(applicationKey));
}

void AnalyticsReporter::setUserId(const std::string& userId)
{
    add("userId", "", nullptr, "value", userId);
}

void AnalyticsReporter::logPageView()
{
    add("pageView", "", nullptr);
}

void AnalyticsReporter::logEvent(const std::string& name, const Parameters& parameters, bool isTimed)
{
    // Starting the same name again before it ends overwrites the earlier start time.
    if (isTimed) _timedEventStarts[name] = std::chrono::steady_clock::now();
    add(isTimed ? "timedEventStart" : "event", name, &parameters);
}

void AnalyticsReporter::endTimedEvent(const std::string& name, const Parameters& parameters)
{
    // A negative duration tells add to leave the field out.
    double duration = -1;
    auto started = _timedEventStarts.find(name);
    if (started != _timedEventStarts.end()) {
        duration = std::chrono::duration<double>(std::chrono::steady_clock::now() - started->second).count();
        _timedEventStarts.erase(started);
    }
    add("timedEventEnd", name, &parameters, nullptr, "", duration);
}

void AnalyticsReporter::add(const char* kind, const std::string& name, const Parameters* parameters,
                            const char* extraKey, const std::string& extraValue, double duration)
{
    try {
        nlohmann::ordered_json line;
        line["time"] = utcTimestamp();
        line["session"] = _sessionId;
        line["kind"] = kind;
        if (!name.empty()) line["name"] = name;
        if (extraKey) line[extraKey] = extraValue;
        if (parameters) {
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            for (const auto& [key, value] : *parameters) object[key] = value;
            line["parameters"] = std::move(object);
        }
        // Cuts to whole milliseconds: 1.23456 becomes 1234, then 1.234.
        if (duration >= 0)
            line["duration"] = static_cast<double>(static_cast<long long>(duration * 1000)) / 1000;
        // The replace handler substitutes invalid UTF-8 in names or values, where the default
        // handler would throw and lose the line.
        std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        if (_isDebugLogEnabled) log("Analytics: %s", text.c_str());

        // Resolved now and stored with the line, so a later setDirectory doesn't redirect lines
        // already queued.
        std::string directory = _directory.empty() ? FileUtils::getInstance()->getWritablePath() : _directory;
        if (!hasThreads) {
            // No writer thread: one short append now, on the main thread.
            write({std::move(directory), std::move(text)});
            return;
        }
        std::lock_guard<std::mutex> lock(_mutex);
        if (_queue.size() >= maxQueuedLines) {
            ++_droppedLines;
            return;
        }
        _queue.push_back({std::move(directory), std::move(text)});
        // The thread starts with the first queued line. The mutex is still held here, so runWriter
        // can't look at the queue until add lets go.
        if (!_writer.joinable()) _writer = std::thread(&AnalyticsReporter::runWriter, this);
    } catch (const std::exception& error) {
        // Analytics must never take the game down.
        log("AnalyticsReporter: %s not recorded: %s", kind, error.what());
        return;
    }
    _hasWork.notify_one();
}

void AnalyticsReporter::flush()
{
    std::unique_lock<std::mutex> lock(_mutex);
    // The writer removes a line from the queue before writing it, so an empty queue alone doesn't
    // mean the last line has reached the file.
    _isIdle.wait(lock, [this] { return _queue.empty() && !_isWriting; });
}

void AnalyticsReporter::runWriter()
{
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _hasWork.wait(lock, [this] { return _isStopping || !_queue.empty(); });
        // The wait ends with an empty queue only when stopping, so lines still queued at shutdown
        // are written first.
        if (_queue.empty()) break;  // stopping with nothing left to write
        Line line = std::move(_queue.front());
        _queue.pop_front();
        // Read and reset under the lock, so each dropped line is counted in one report only.
        std::size_t dropped = _droppedLines;
        _droppedLines = 0;
        _isWriting = true;
        // File work happens unlocked, so add doesn't wait for the disk.
        lock.unlock();
        if (dropped > 0) log("AnalyticsReporter: %zu events dropped: the writer fell behind", dropped);
        write(line);
        lock.lock();
        _isWriting = false;
        if (_queue.empty()) _isIdle.notify_all();
    }
    _isIdle.notify_all();
}

bool AnalyticsReporter::write(const Line& line)
{
    std::string path = line.directory + fileName;
    long long size = fileSize(path);
    // The extra 1 is the newline. With 1048500 bytes in the file, a 75-byte text just fits the
    // limit of 1048576 and a 76-byte one rotates first. An empty file is not rotated, even for an
    // oversized line.
    if (size > 0 && static_cast<std::size_t>(size) + line.text.size() + 1 > rotateBytes) {
        std::string rotated = line.directory + rotatedFileName;
        if (std::rename(path.c_str(), rotated.c_str()) != 0 && !_hasReportedFailure) {
            log("AnalyticsReporter: cannot rotate %s", path.c_str());
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "ab");
    bool isWritten = file && std::fputs((line.text + "\n").c_str(), file) >= 0;
    // fputs may only fill a buffer, so a write error can first show when fclose flushes it.
    if (file && std::fclose(file) != 0) isWritten = false;
    if (!isWritten && !_hasReportedFailure) {
        // One line for the whole run: a full disk would otherwise flood the log.
        log("AnalyticsReporter: cannot write %s; analytics are dropped", path.c_str());
        _hasReportedFailure = true;
    }
    // A success rearms the message, so a later failure is logged again.
    if (isWritten) _hasReportedFailure = false;
    return isWritten;
}

}  // namespace engine
