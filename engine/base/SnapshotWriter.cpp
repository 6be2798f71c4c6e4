/*
 * Hands lists of files from the caller to one background thread, which writes them to disk in
 * order. write() queues a list and starts the thread on first use; run() takes lists from the
 * front and writes each through writeSnapshot() and replace() with the mutex released. One
 * condition variable serves both directions: it wakes the thread for work or for stopping, and
 * wakes wait() when a list is finished.
 */
#include "base/SnapshotWriter.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Threads.h"

namespace engine {

namespace {

bool isSameFiles(const SnapshotWriter::Snapshot& a, const SnapshotWriter::Snapshot& b)
{
    // Paths are compared in order and contents ignored, so {a, b} matches neither {b, a} nor {a}.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const SnapshotWriter::File& x, const SnapshotWriter::File& y) { return x.path == y.path; });
}

}  // namespace

SnapshotWriter::~SnapshotWriter()
{
    {
        // Without the mutex the flag could change between the thread's test and its sleep; the
        // notification would be missed and join() would not return.
        std::lock_guard<std::mutex> lock(_mutex);
        _isStopping = true;
    }
    _changed.notify_all();
    // The thread writes what is queued before it ends: quitting keeps the last save.
    if (_thread.joinable()) _thread.join();
}

void SnapshotWriter::setStepHook(StepHook hook)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _stepHook = std::move(hook);
}

void SnapshotWriter::write(Snapshot snapshot)
{
    if (!hasThreads) {
        const bool isWhole = writeSnapshot(snapshot);
        // Locked only after the writing, because hook() and addProblem() take this same
        // non-recursive mutex.
        std::lock_guard<std::mutex> lock(_mutex);
        _isLastWhole = isWhole;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Only the newest waiting list may be replaced: with A then B waiting, a new A is
        // appended, so it is not written ahead of B.
        if (!_queue.empty() && isSameFiles(_queue.back(), snapshot)) {
            _queue.back() = std::move(snapshot);
        } else {
            _queue.push_back(std::move(snapshot));
        }
        if (!_thread.joinable()) _thread = std::thread(&SnapshotWriter::run, this);
    }
    _changed.notify_all();
}

bool SnapshotWriter::wait()
{
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait(lock, [this] { return _queue.empty() && !_isWriting; });
    return _isLastWhole;
}

void SnapshotWriter::read(const std::function<void(bool isWriting)>& read)
{
    // The mutex is held for the whole call, so `read` must not call the writer's locking methods:
    // it would deadlock.
    std::lock_guard<std::mutex> lock(_mutex);
    read(_isWriting || !_queue.empty());
}

std::vector<std::string> SnapshotWriter::problems()
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _problems;
}

void SnapshotWriter::run()
{
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _isStopping || !_queue.empty(); });
        if (_queue.empty()) return;  // stopping with nothing left to write
        Snapshot snapshot = std::move(_queue.front());
        _queue.pop_front();
        // Set under the same lock as the pop, so wait() and read() never find the queue empty
        // while a list is in hand.
        _isWriting = true;
        lock.unlock();
        const bool isWhole = writeSnapshot(snapshot);
        lock.lock();
        _isWriting = false;
        _isLastWhole = isWhole;
        _changed.notify_all();
    }
}

bool SnapshotWriter::writeSnapshot(const Snapshot& snapshot)
{
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        const File& file = snapshot[i];
        if (!file.isEmptied) {
            // A failed required file ends the list, so nothing behind it is written; a failed
            // optional one is passed over.
            if (!replace(file, i) && file.isRequired) return false;
            continue;
        }
        hook(i, Step::beforeTemporary);
        if (::truncate(file.path.c_str(), 0) != 0 && errno != ENOENT)
            log("SnapshotWriter: cannot empty %s: %s", file.path.c_str(), std::strerror(errno));
    }
    return true;
}

bool SnapshotWriter::replace(const File& file, std::size_t index)
{
    hook(index, Step::beforeTemporary);
    const std::string temporary = FileUtils::writeTemporaryFile(file.content, file.path);
    if (temporary.empty()) {
        addProblem("cannot write " + file.path);
        return false;
    }
    hook(index, Step::beforeRename);
    if (::rename(temporary.c_str(), file.path.c_str()) != 0) {
        logNotice("SnapshotWriter: cannot replace %s: %s", file.path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        addProblem("cannot write " + file.path);
        return false;
    }
    hook(index, Step::afterRename);
    // Before the next rename: a later file may vouch for this one.
    FileUtils::syncDirectoryOf(file.path);
    return true;
}

void SnapshotWriter::hook(std::size_t index, Step step)
{
    StepHook hook;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Copied out so that the hook runs unlocked and may itself call problems() or
        // setStepHook().
        hook = _stepHook;
    }
    if (hook) hook(index, step);
}

void SnapshotWriter::addProblem(const std::string& problem)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (std::find(_problems.begin(), _problems.end(), problem) == _problems.end())
        _problems.push_back(problem);
}

}  // namespace engine
