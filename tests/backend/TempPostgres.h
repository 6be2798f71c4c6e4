// TempPostgres: a real PostgreSQL server for one test process, made with
// initdb in a temporary directory and reached through a socket there (no TCP
// port), run as an unprivileged user because PostgreSQL refuses root. It is
// stopped and its directory removed when this goes. `error()` says why there
// is none where the server cannot be started (no postgresql package, no
// unprivileged user), so tests can skip with that line.
#pragma once

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libpq-fe.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The constructor does all the work in order: find the programs, make the directory, choose the
// user, run initdb, start the server and wait for it. A failing step sets the error text and
// returns, leaving later fields at their defaults. The destructor relies on that, and undoes only
// what was reached.
class TempPostgres {
public:
    TempPostgres()
    {
        const std::string binaries = findBinaries();
        if (binaries.empty()) {
            _error = "no PostgreSQL server programs under /usr/lib/postgresql";
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "dwell-pg-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, which is why the pattern is a
        // modifiable string. It becomes the directory name only on success, so the destructor
        // never removes a path that was not made.
        if (!mkdtemp(pattern.data())) {
            _error = "cannot make a temporary directory";
            return;
        }
        _directory = pattern;
        if (geteuid() == 0) {
            const passwd* user = getpwnam("postgres");
            if (!user) user = getpwnam("nobody");
            if (!user) {
                _error = "running as root and no unprivileged user to run PostgreSQL as";
                return;
            }
            // The ids are copied because getpwnam returns storage that a later call may overwrite.
            _user = std::pair{user->pw_uid, user->pw_gid};
            // mkdtemp gives access to the owner alone, so without this the child processes could
            // not write here after giving up root.
            if (::chown(_directory.c_str(), user->pw_uid, user->pw_gid) != 0) {
                _error = "cannot hand " + _directory + " to user " + user->pw_name;
                return;
            }
        }
        const std::string data = _directory + "/data";
        // Creates the role `dwell` that both connection strings use, with trust authentication so
        // that no password is needed.
        const pid_t initdb = spawn({binaries + "/initdb", "-D", data, "-U", "dwell", "-A", "trust", "-E",
                                    "UTF8", "--no-sync", "--no-instructions"},
                                   _directory + "/initdb.log");
        int status = 0;
        // Anything but a normal exit with status 0 counts as failure: no fork, a failed wait, a
        // signal or another exit code.
        if (initdb <= 0 || ::waitpid(initdb, &status, 0) != initdb || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            _error = "initdb failed: " + lastLines(_directory + "/initdb.log");
            return;
        }
        // Turning off fsync and full page writes gives up recovery after a crash in return for
        // speed, which costs nothing for data that is deleted with the directory.
        _server =
            spawn({binaries + "/postgres", "-D", data, "-k", _directory, "-c", "listen_addresses=", "-c",
                   "fsync=off", "-c", "full_page_writes=off", "-c", "max_connections=40"},
                  _directory + "/postgres.log");
        _address = "postgresql:///postgres?host=" + _directory + "&user=dwell";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The server accepts connections only some time after it was started, so it is asked every
        // 50 ms. The wait ends with an error after 20 s, or earlier if the process has exited,
        // which the non-blocking waitpid detects.
        while (PQping(("host=" + _directory + " user=dwell dbname=postgres").c_str()) != PQPING_OK) {
            if (std::chrono::steady_clock::now() > end || ::waitpid(_server, &status, WNOHANG) == _server) {
                _error = "postgres did not start: " + lastLines(_directory + "/postgres.log");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~TempPostgres()
    {
        // The server has to be gone before its directory is removed, as it would still be writing
        // there; hence the wait after the signal.
        if (_server > 0) {
            // SIGINT: the fast shutdown, which does not wait for clients.
            ::kill(_server, SIGINT);
            ::waitpid(_server, nullptr, 0);
        }
        if (!_directory.empty()) {
            // With an error code remove_all reports trouble instead of throwing, which a
            // destructor must not do.
            std::error_code ignored;
            std::filesystem::remove_all(_directory, ignored);
        }
    }
    TempPostgres(const TempPostgres&) = delete;
    TempPostgres& operator=(const TempPostgres&) = delete;

    // "" when the server is up.
    const std::string& error() const { return _error; }
    // The address dwell-backend takes with --database.
    const std::string& address() const { return _address; }
    // The same database for libpq directly.
    std::string connectionString() const { return "host=" + _directory + " user=dwell dbname=postgres"; }

private:
    // Looks for a subdirectory whose bin holds both programs and keeps the greatest path in text
    // order. If the parent directory does not exist, the error code turns the loop into an empty
    // one and the result is an empty string.
    static std::string findBinaries()
    {
        std::string best;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
            const std::string bin = entry.path().string() + "/bin";
            if (std::filesystem::exists(bin + "/initdb") && std::filesystem::exists(bin + "/postgres") &&
                bin > best) {
                best = bin;
            }
        }
        return best;
    }

    // Keeps the last 600 bytes, where a program's final error usually stands. A file that cannot
    // be opened gives an empty string.
    static std::string lastLines(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        return all.size() > 600 ? all.substr(all.size() - 600) : all;
    }

    // Starts a program with its output going to the log file and returns without waiting; the
    // result is -1 if the fork fails. The words are taken by value because execv wants modifiable
    // pointers, which stay valid as long as the vector is left alone.
    pid_t spawn(std::vector<std::string> words, const std::string& logPath)
    {
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Opened before the change of user, so the descriptor remains usable whatever the new
            // user may open.
            const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (log >= 0) {
                ::dup2(log, 1);
                ::dup2(log, 2);
            }
            // The group has to change first, since after setuid the process may no longer do it.
            // The child leaves through _exit, with 126 here and 127 if the program cannot be run,
            // so the parent's exit handlers and buffered output are not run twice.
            if (_user && (::setgid(_user->second) != 0 || ::setuid(_user->first) != 0)) ::_exit(126);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }

    std::string _directory;
    std::string _address;
    std::string _error;
    // Set only when running as root; otherwise the programs run as the current user.
    std::optional<std::pair<uid_t, gid_t>> _user;
    // Stays -1 until the server is started, which tells the destructor that there is nothing to
    // stop.
    pid_t _server = -1;
};
