// AnalyticsReporter: records the game's analytics (session set-up, user id,
// page views, events with text parameters, timed events) as JSON lines in
// "analytics.jsonl" in the data directory. When the file would pass
// rotateBytes it becomes "analytics.1.jsonl" (replacing the previous one) and
// a new file starts, so at most twice that is kept.
//
// Calls never block a frame and never fail the caller: each call formats one
// line and queues it for a writer thread of the reporter's own (a build
// without threads appends it at once, a short write); what cannot
// be written is dropped with one log line. The application key is a secret
// setting and is recorded only as its MD5 digest. Main thread only, except
// that flush() and destroyInstance() wait for the writer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class AnalyticsReporter {
public:
    // Text parameters in the order given.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* fileName = "analytics.jsonl";
    static constexpr const char* rotatedFileName = "analytics.1.jsonl";
    static constexpr std::size_t rotateBytes = 1u << 20;
    // Lines waiting beyond this are dropped rather than held in memory.
    static constexpr std::size_t maxQueuedLines = 4096;

    static AnalyticsReporter* getInstance();
    // Writes what is queued, then stops the writer.
    static void destroyInstance();

    static std::string getAgentVersion() { return "dwell-analytics-1"; }

    // Session options, recorded as given.
    void setDebugLogEnabled(bool isEnabled);
    void setSessionContinueSeconds(int seconds);
    void setSecureTransportEnabled(bool isEnabled);
    void setLocationReportingEnabled(bool isEnabled);

    void startSession(const std::string& applicationKey);
    void setUserId(const std::string& userId);
    void logPageView();
    // A timed event also starts a clock that endTimedEvent reads.
    void logEvent(const std::string& name, const Parameters& parameters = {}, bool isTimed = false);
    // Records the end with the seconds since the event began (no duration when
    // it did not begin, or has ended already).
    void endTimedEvent(const std::string& name, const Parameters& parameters = {});

    // The directory the file goes to, with a trailing "/". Until set, the data
    // directory of the moment of each call.
    void setDirectory(std::string directory);
    // Waits until every line queued so far is in the file.
    void flush();

private:
    struct Line {
        std::string directory;
        std::string text;
    };

    AnalyticsReporter() = default;
    ~AnalyticsReporter();
    void add(const char* kind, const std::string& name, const Parameters* parameters,
             const char* extraKey = nullptr, const std::string& extraValue = "", double duration = -1);
    void runWriter();
    bool write(const Line& line);

    std::string _directory;
    std::string _sessionId;
    bool _isDebugLogEnabled = false;
    std::map<std::string, std::chrono::steady_clock::time_point> _timedEventStarts;

    std::mutex _mutex;
    std::condition_variable _hasWork;
    std::condition_variable _isIdle;
    std::deque<Line> _queue;           // guarded by _mutex
    bool _isWriting = false;           // guarded by _mutex
    bool _isStopping = false;          // guarded by _mutex
    std::size_t _droppedLines = 0;     // guarded by _mutex
    bool _hasReportedFailure = false;  // writer thread only
    std::thread _writer;
};

}  // namespace engine
