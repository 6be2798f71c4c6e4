// UserDefaults: the key-value store of preferences and progress. Values are
// texts (integers as decimal text) held in memory and written to
// "UserDefault.xml" in the data directory only by flush(). The file is read on
// first use, and again when the data directory changes.
//
// File format, one element per entry, keys in sorted order:
//   <userDefaults>
//       <entry key="player_money">300</entry>
//   </userDefaults>
// Carriage returns are written as "&#13;" so that values read back as
// written; a key or value holding a zero byte is refused when set.
// A file that is not in this format is moved aside as "UserDefault.xml.corrupt"
// (then ".corrupt.1", ".corrupt.2", ...: no copy replaces another) with one
// log line, and the store starts empty. A file that exists but cannot be read
// is left alone and the run does not save. Neither is ever overwritten.
// What kept values off the disk is listed for the run report.
// The file is written by the store's SnapshotWriter, on a thread of its own:
// flush() waits for it, flushInBackground() does not, and destroying the
// store waits for what was handed over. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/SnapshotWriter.h"

namespace engine {

class UserDefaults {
public:
    static constexpr const char* fileName = "UserDefault.xml";
    using Entries = std::map<std::string, std::string>;

    static UserDefaults* getInstance();
    // Forgets what is in memory, unflushed changes included; the file stays
    // and the next getInstance() reads it again.
    static void destroyInstance();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    // The stored text read with atoi rules, or the default when absent.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);

    // Writes every entry atomically; on failure the previous file stays and
    // false is returned. Unsaved values are also written (to the directory
    // they were made in) before the store follows a change of data directory.
    bool flush();
    // Files the caller writes with the store, made from the store's text as
    // it is handed over: `before` are written ahead of the store, `after`
    // behind it, each in order.
    using Companions = std::function<void(const std::string& storeText, SnapshotWriter::Snapshot& before,
                                          SnapshotWriter::Snapshot& after)>;
    // Hands every entry to the writer and returns at once; a newer flush
    // replaces one not yet begun. False when this run does not save.
    bool flushInBackground(const Companions& companions);
    // Runs `read` while the writer begins nothing, telling it whether a flush
    // is still on its way to the disk (SnapshotWriter::read).
    void readFiles(const std::function<void(bool isWriting)>& read) { _writer.read(read); }
    // Blocks until what the store's flushes handed over is on disk; at once
    // when there is no store.
    static void waitForWrites();
    // Called by the writer between the steps of each file (tests stop the
    // process there to see what a crash leaves).
    void setWriteStepHook(SnapshotWriter::StepHook hook) { _writer.setStepHook(std::move(hook)); }
    // True when this run must not save: the file could not be read or set aside.
    bool isSavingDisabled()
    {
        ensureLoaded();
        return _isFileBlocked;
    }

    // Ends saving for this run, as an unreadable file does: the caller has
    // found that a save would destroy something (its own files' state). The
    // reason is logged once and listed with the save problems.
    void disableSaving(const std::string& reason);
    // True when every value set has reached the file (waits for the writer).
    bool isSaved() { return _writer.wait() && !_hasUnsavedChanges; }
    // Why values did not reach the disk this run, one line per distinct cause
    // (waits for the writer).
    std::vector<std::string> getSaveProblems();

    std::string getFilePath();
    // A copy of every entry, for the run report.
    std::vector<std::pair<std::string, std::string>> entries();

    // Reads the file format above; on failure says why in `problem`.
    static bool parse(std::string_view text, Entries& out, std::string& problem);
    static std::string format(const Entries& entries);

private:
    UserDefaults() = default;
    void ensureLoaded();
    // Writes what is in memory to the loaded file, unless saving is disabled;
    // waits for the writing when asked.
    bool save(bool isWaiting, const Companions& companions);
    void addSaveProblem(const std::string& problem);
    // "<path>.corrupt", or the first numbered name after it that is free.
    static std::string freeCorruptName(const std::string& path);

    Entries _entries;
    std::string _loadedPath;
    bool _isLoaded = false;
    // Set when a corrupt file could not be moved aside: flushing would destroy it.
    bool _isFileBlocked = false;
    bool _isBlockReported = false;
    bool _hasUnsavedChanges = false;
    std::vector<std::string> _saveProblems;
    // Last: destroyed first, it waits for its writing while the rest is whole.
    SnapshotWriter _writer;
};

}  // namespace engine
