// BackendProcess: the real dwell-backend program run as a child process for
// one test, for what only a process shows: its exit status and messages at
// start, a port it cannot share, how it ends on SIGTERM. The child is killed
// and reaped when this goes, if it has not ended by then.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class BackendProcess {
public:
    // `asUser`: the child drops to this user and group first (tests running
    // as root use it to meet file permissions as an operator would).
    explicit BackendProcess(const std::vector<std::string>& arguments,
                            std::optional<std::pair<uid_t, gid_t>> asUser = std::nullopt)
    {
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        std::vector<std::string> words = {DWELL_BACKEND_EXE};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            if (asUser && (::setgid(asUser->second) != 0 || ::setuid(asUser->first) != 0)) ::_exit(126);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        _out = out[0];
        _err = err[0];
    }
    ~BackendProcess()
    {
        if (_pid > 0 && !_status) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_out >= 0) ::close(_out);
        if (_err >= 0) ::close(_err);
    }
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // Waits for the "serving" line; false when the program ended first or
    // did not get there in `wait`.
    bool waitUntilServing(std::chrono::milliseconds wait)
    {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (_output.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            if (!readSome(_out, _output, 50) && hasEnded()) return false;
        }
        return _output.find("dwell-backend: serving") != std::string::npos;
    }

    // The exit status once the program ended within `wait` (128 + n after signal n).
    std::optional<int> waitForExit(std::chrono::milliseconds wait)
    {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (!hasEnded() && std::chrono::steady_clock::now() < end) {
            readSome(_err, _errors, 10);
        }
        return _status;
    }

    void sendSignal(int signal) { ::kill(_pid, signal); }

    // Everything written to standard error so far.
    std::string errors()
    {
        while (readSome(_err, _errors, 0)) {
        }
        return _errors;
    }
    const std::string& output() const { return _output; }

private:
    static bool readSome(int fd, std::string& into, int waitMs)
    {
        if (fd < 0) return false;
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, waitMs) <= 0) return false;
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) return false;
        into.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    bool hasEnded()
    {
        if (_status) return true;
        int status = 0;
        if (_pid <= 0 || ::waitpid(_pid, &status, WNOHANG) != _pid) return _pid <= 0;
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    pid_t _pid = -1;
    int _out = -1;
    int _err = -1;
    std::string _output;
    std::string _errors;
    std::optional<int> _status;
};
