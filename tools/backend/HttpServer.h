// HttpServer: dwell-backend's serving core, an event-driven HTTP/1.1 server on
// Boost.Beast and Asio. A few threads run every connection's reads and writes
// as asynchronous steps, so an idle or slow connection costs a socket and a
// timer, never a thread: thousands can sit open while active clients are
// answered. Each request is handed to the handler on one of those threads;
// the handler answers through `Respond`, then or later from any thread, so
// slow work (the database) never holds a network thread. Owns its listening
// socket, its threads and every open connection.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "HttpAnswer.h"
#include "HttpRequest.h"

namespace backend {

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    int threads = 4;
    int backlog = 4096;          // pending connections the kernel keeps before accept
    int maxConnections = 16384;  // open at once; past it a connection gets a 503 and is closed
    std::chrono::milliseconds readTimeout{5000};    // from a request's first byte to its end
    std::chrono::milliseconds idleTimeout{30000};   // waiting for a request's first byte
    std::chrono::milliseconds shutdownGrace{1500};  // requests under way may finish in this
    std::size_t maxTargetBytes = 8192;
    std::size_t maxBodyBytes = 1024;
    std::FILE* accessLog = nullptr;  // borrowed; one line per request when set
    // How long a refused connection may take to send what it had begun, so
    // that it reads its 503 instead of a reset.
    std::chrono::milliseconds refusalLinger{2000};
};

class HttpServer {
public:
    // Sends the answer to one request; call it exactly once, from any thread.
    using Respond = std::function<void(HttpAnswer answer)>;
    using Handler = std::function<void(const HttpRequest& request, Respond respond)>;

    HttpServer(HttpServerOptions options, Handler handler);
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    ~HttpServer();

    // Opens and binds the listening socket; returns the port, or 0 with
    // `error` naming the address and the system's reason. No other process
    // can share the port: the socket never asks for port reuse.
    int bind(std::string& error);
    // Before `run()`: see HttpServerOptions::accessLog.
    void setAccessLog(std::FILE* accessLog);
    // Serves on the caller's thread and the other threads until `stop()`,
    // then returns once every thread is done.
    void run();
    // Any thread, also before `run()`: stops accepting, closes idle
    // connections at once and gives those mid-request the shutdown grace.
    void stop();

    int openConnections() const;

    struct Core;  // the Asio side, kept out of this header

private:
    std::unique_ptr<Core> _core;
};

}  // namespace backend
