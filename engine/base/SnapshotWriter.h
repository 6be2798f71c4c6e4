// SnapshotWriter: writes snapshots of a few small files on a thread of its
// own, so that saving costs the frame no disk time. Owned by whoever owns the
// files (the user-defaults store); it owns its thread and the snapshots handed
// to it, and its destruction waits for the last one.
//
// A snapshot is a list of files written in order. Each is replaced atomically
// (a temporary file written and synced, renamed over it, the directory synced
// before the next rename), or emptied in place where its loss is harmless: a
// process or machine that stops at any point leaves every file either as the
// snapshot wrote it or as it was before, and the files before it in the list
// written. A snapshot that is still waiting when a newer one for the same
// files comes is dropped unwritten: a burst of saves costs two writes, not one
// each. Without threads (the browser build) each snapshot is written at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class SnapshotWriter {
public:
    struct File {
        std::string path;
        std::string content;
        // Truncated in place, unsynced: for a file whose content may be lost.
        bool isEmptied = false;
        // When false, failing to write it is logged and the rest goes on.
        bool isRequired = true;
    };
    using Snapshot = std::vector<File>;
    // The points between the steps of writing a file, where a test may stop
    // the process: before its temporary file, before the rename, after it.
    enum class Step { beforeTemporary, beforeRename, afterRename };
    using StepHook = std::function<void(std::size_t fileIndex, Step step)>;

    SnapshotWriter() = default;
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // Queues the snapshot, in place of a waiting one for the same files.
    void write(Snapshot snapshot);
    // Blocks until every snapshot handed over is written or dropped; true
    // when the last one written was written whole.
    bool wait();
    // Runs `read` while the writer begins no snapshot. `isWriting` tells
    // whether one handed over is not yet on disk whole: what `read` finds then
    // predates it, and may be caught between two of its files. When it is
    // false the files stay as they are until `read` returns.
    void read(const std::function<void(bool isWriting)>& read);
    // Why the files written failed, one line per distinct cause, this far.
    std::vector<std::string> problems();

    // Called on the writing thread at each step (tests stop the process there).
    void setStepHook(StepHook hook);

private:
    void run();
    // Writes it whole or up to its first failure; false on a failure.
    bool writeSnapshot(const Snapshot& snapshot);
    bool replace(const File& file, std::size_t index);
    void hook(std::size_t index, Step step);
    void addProblem(const std::string& problem);

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Snapshot> _queue;         // guarded by _mutex
    bool _isWriting = false;             // guarded by _mutex
    bool _isStopping = false;            // guarded by _mutex
    bool _isLastWhole = true;            // guarded by _mutex
    std::vector<std::string> _problems;  // guarded by _mutex
    StepHook _stepHook;                  // guarded by _mutex
    std::thread _thread;
};

}  // namespace engine
