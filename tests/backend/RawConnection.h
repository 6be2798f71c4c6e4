// RawConnection: a plain TCP connection to 127.0.0.1 for tests that must
// behave unlike any HTTP library would: sit idle, dribble a header byte by
// byte, or read exactly what the server sends before it closes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

class RawConnection {
public:
    explicit RawConnection(int port)
    {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_fd >= 0 && ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(_fd);
            _fd = -1;
        }
    }
    ~RawConnection()
    {
        if (_fd >= 0) ::close(_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isOpen() const { return _fd >= 0; }

    bool send(const std::string& bytes)
    {
        return _fd >= 0 &&
               ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // What arrives until the server closes, `wait` passes or (when not
    // empty) `until` has arrived; `isClosed` tells whether the server closed.
    std::string receive(std::chrono::milliseconds wait, bool* isClosed = nullptr,
                        const std::string& until = "")
    {
        std::string bytes;
        const auto end = std::chrono::steady_clock::now() + wait;
        if (isClosed) *isClosed = false;
        while (_fd >= 0 && (until.empty() || bytes.find(until) == std::string::npos)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd ready{_fd, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[4096];
            const ssize_t got = ::recv(_fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                if (isClosed) *isClosed = true;
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

private:
    int _fd = -1;
};

// The first line of a reply: "HTTP/1.1 200 OK".
inline std::string statusLine(const std::string& reply)
{
    return reply.substr(0, reply.find("\r\n"));
}
