// FileUtils: where files are. Assets are found through an ordered list of
// search paths; the writable data directory (saves, caches, logs) is chosen
// at start: the XDG data home plus "dwell/" unless set, and it is created
// when first asked for; the user's configuration is looked for in the XDG
// config home plus "dwell/". Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // A trailing "/" is added when missing. Earlier paths win.
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // An absolute name is checked as it is; any other name is looked up in
    // the search paths. Empty when no regular file matches.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    // The whole file, found as fullPathForFilename finds it; empty (and one
    // log line) when it is missing or cannot be read.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;

    // The whole regular file at `path`, read with plain system calls so that
    // a directory, a device or a failing disk gives an error and never an
    // exception. 0 when read, else the errno that stopped it (ENOENT when
    // missing, EISDIR for a directory, ENODEV for anything else that is not
    // a regular file); `out` is then empty.
    static int readFileAtPath(const std::string& path, std::string& out);
    static int readFileAtPath(const std::string& path, std::vector<std::uint8_t>& out);

    // The data directory with a trailing "/", created if needed. With neither
    // XDG_DATA_HOME nor HOME to place it, a private directory made for this
    // run (mode 0700, a name nobody can guess) stands in, and a notice says so.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);
    // $XDG_DATA_HOME/dwell/ or ~/.local/share/dwell/; empty when neither
    // variable holds an absolute path.
    static std::string findDefaultWritablePath();

    // Where the user's "dwell.conf" is looked for first, with a trailing "/":
    // $XDG_CONFIG_HOME/dwell/ or ~/.config/dwell/ unless set; empty when
    // neither is known. Never created.
    std::string getConfigPath() const;
    void setConfigPath(const std::string& path);

    // Replaces the file at `path` so that a crash at any moment leaves either
    // the old or the new content: writes "<path>.tmp", syncs it, renames it
    // over `path` and syncs the directory. On failure logs one line, removes
    // the temporary file and leaves `path` untouched.
    bool writeStringToFile(const std::string& data, const std::string& path);
    // The first half of writeStringToFile: "<path>.tmp" written and synced.
    // Its name, or empty on failure (one line logged, nothing left behind).
    static std::string writeTemporaryFile(const std::string& data, const std::string& path);
    // Makes the renames done in the file's directory reach the disk.
    static void syncDirectoryOf(const std::string& path);
    // False when the file was not there or could not be removed.
    bool removeFile(const std::string& path);

private:
    FileUtils() = default;
    static std::string makePrivateWritablePath();
    // Reads an asset found through the search paths; empty, with one log line, when it cannot.
    template <class Bytes>
    Bytes readNamedFile(const std::string& name) const;

    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    std::string _createdWritablePath;
    std::string _configPath;
    bool _hasConfigPath = false;
};

}  // namespace engine
