#include "HttpServer.h"

#include <fcntl.h>

// Boost 1.74 Asio uses std::exchange without including its header.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/Log.h"

namespace backend {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Sent to a connection past the bound, then the connection is closed: the
// client learns the server is full instead of waiting on a silent socket.
constexpr const char* kBusyReply =
    "HTTP/1.1 503 Service Unavailable\r\n"
    "Content-Type: application/json\r\n"
    "Content-Length: 12\r\n"
    "Retry-After: 1\r\n"
    "Connection: close\r\n"
    "\r\n"
    R"({"code":"0"})";

std::string utcNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // Fills the caller's own buffer, where gmtime would share a static one between threads.
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

class Session;

struct HttpServer::Core {
    Core(HttpServerOptions options, Handler handler)
        : options(std::move(options)), handler(std::move(handler))
    {
        // Counts from 1 because `ioc` is the first loop: 4 threads make 3 further contexts, and a
        // setting of 0 or less still leaves `ioc`.
        for (int i = 1; i < std::max(1, this->options.threads); ++i) {
            contexts.push_back(std::make_unique<net::io_context>(1));
            // Without a guard, a loop that has no connection yet would run out of work and its
            // thread would end.
            keepRunning.push_back(net::make_work_guard(*contexts.back()));
        }
    }

    void accept();
    void refuse(tcp::socket socket);
    void beginStop();
    void endLoops();
    void add(const std::shared_ptr<Session>& session);
    void remove(Session* session);
    void writeAccessLog(const std::string& client, const std::string& method, const std::string& path,
                        int status, Clock::time_point start);

    // Declared before the io_context: its handlers, destroyed with it, end
    // sessions that still reach these.
    HttpServerOptions options;
    // Called from whichever loop read the request, so with more than one thread it must stand
    // concurrent calls.
    Handler handler;
    // Follows the lifetime of Session objects: raised in the constructor, lowered in the
    // destructor. A refused socket is not counted.
    std::atomic<int> open{0};
    std::atomic<bool> isStopping{false};
    std::mutex sessionsMutex;
    // Weak, so that the map never keeps a finished session alive; ~Session takes its own entry
    // out.
    std::unordered_map<Session*, std::weak_ptr<Session>> sessions;  // not owned
    std::mutex logMutex;
    // One event loop a thread, each with the connections it was handed: no
    // lock is shared between threads on the way of a request. `ioc` also
    // accepts; `contexts` are the other threads' loops.
    net::io_context ioc{1};
    std::vector<std::unique_ptr<net::io_context>> contexts;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
    // Needs no lock: the first `accept` runs before the loops start, and later ones run on `ioc`.
    std::size_t nextContext = 0;
    tcp::acceptor acceptor{ioc};
    net::steady_timer retryTimer{ioc};
    // While its wait is pending, `ioc` has work and `run` does not return; the last session to end
    // cancels it.
    net::steady_timer graceTimer{ioc};
};

// One client connection: waits for a request's first byte under the idle
// time-out, reads the rest under the read time-out, answers, and goes round
// again while the client keeps the connection alive. All its steps run on
// its own strand.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(HttpServer::Core& core, tcp::socket socket) : _core(core), _stream(std::move(socket))
    {
        beast::error_code ec;
        const auto remote = _stream.socket().remote_endpoint(ec);
        _client = ec ? std::string("-") : remote.address().to_string();
        ++_core.open;
    }
    ~Session()
    {
        _core.remove(this);
        if (--_core.open == 0 && _core.isStopping && !_core.ioc.stopped()) {
            net::post(_core.ioc, [&core = _core] { core.endLoops(); });
        }
    }

    void start() { waitForRequest(); }

    // Called on the session's strand when the server stops: an idle
    // connection ends now, one mid-request after its answer.
    void closeIfIdle()
    {
        if (_isIdle) close();
    }

    net::any_io_executor executor() { return _stream.get_executor(); }

private:
    void waitForRequest()
    {
        if (_core.isStopping) return close();
        // A client may send its next request before the last answer; those bytes are already in
        // the buffer, and waiting for new ones could stall.
        if (_buffer.size() > 0) return readRequest();
        // True just while waiting for a first byte, which is what lets `closeIfIdle` tell a
        // waiting connection from a busy one.
        _isIdle = true;
        _stream.expires_after(_core.options.idleTimeout);
        _stream.async_read_some(_buffer.prepare(4096),
                                [self = shared_from_this()](beast::error_code ec, std::size_t bytes) {
                                    self->_isIdle = false;
                                    // The idle time-out and a `close` during the wait both arrive
                                    // here as errors.
                                    if (ec) return self->close();
                                    self->_buffer.commit(bytes);
                                    self->readRequest();
                                });
    }

    void readRequest()
    {
        _start = Clock::now();
        // A Beast parser takes a single message, so each request gets a new one.
        _parser.emplace();
        // The request line is bounded on its own below; this leaves room for headers.
        _parser->header_limit(static_cast<std::uint32_t>(_core.options.maxTargetBytes + 8192));
        _parser->body_limit(_core.options.maxBodyBytes);
        _stream.expires_after(_core.options.readTimeout);
        http::async_read(
            _stream, _buffer, *_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec)
    {
        if (ec == http::error::header_limit) {
            // Without a line end in what was read, it is the request line that is too long.
            const auto data = beast::buffers_to_string(_buffer.data());
            return answer("-", "-", data.find("\r\n") == std::string::npos ? 414 : 431, "", false);
        }
        if (ec == http::error::body_limit) return answer("-", "-", 413, "", false);
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == net::error::operation_aborted || ec == net::error::connection_reset ||
            ec == net::error::eof) {
            return close();
        }
        if (ec) return answer("-", "-", 400, "", false);

        const auto& message = _parser->get();
        const std::string method(message.method_string());
        const std::string target(message.target());
        const bool keepAlive = message.keep_alive();
        const bool isHead = message.method() == http::verb::head;
        // OPTIONS is a browser's preflight before a cross-origin request.
        if (message.method() != http::verb::get && !isHead && message.method() != http::verb::options)
            return answer(method, "-", 405, "", keepAlive);
        if (target.size() > _core.options.maxTargetBytes) return answer(method, "-", 414, "", false);
        HttpRequest request;
        request.method = method;
        request.clientAddress = _client;
        for (const auto& field : message) {
            std::string name(field.name_string());
            for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            std::string& value = request.headers[name];
            if (!value.empty()) value += ", ";
            value.append(field.value().data(), field.value().size());
        }
        if (!parseTarget(target, request)) return answer(method, "-", 400, "", keepAlive);
        // The answer may come from another thread; it is sent on this
        // connection's own loop.
        auto respond = [self = shared_from_this(), method, path = request.path, keepAlive,
                        isHead](HttpAnswer reply) {
            net::dispatch(self->executor(),
                          [self, method, path, keepAlive, isHead, reply = std::move(reply)]() mutable {
                              self->send(method, path, keepAlive, isHead, std::move(reply));
                          });
        };
        try {
            _core.handler(request, respond);
        } catch (const std::exception& failure) {
            engine::log("dwell-backend: request to %s failed: %s", request.path.c_str(), failure.what());
            respond(HttpAnswer{500, R"({"code":"0"})"});
        }
    }

    void send(const std::string& method, const std::string& path, bool keepAlive, bool isHead,
              HttpAnswer reply)
    {
        _response = {};
        _response.result(static_cast<unsigned>(reply.status));
        _response.version(11);
        _response.set(http::field::content_type, reply.contentType);
        for (const auto& [name, value] : reply.headers) _response.set(name, value);
        // These two never carry a body, nor a length for one.
        const bool hasNoBody = reply.status == 204 || reply.status == 304;
        _response.body() = isHead || hasNoBody ? std::string() : std::move(reply.body);
        if (!hasNoBody) _response.content_length(isHead ? reply.body.size() : _response.body().size());
        write(method, path, keepAlive, isHead);
    }

    // An answer without a handler: errors of the transport.
    void answer(const std::string& method, const std::string& path, int status, const std::string& body,
                bool keepAlive)
    {
        _response = {};
        _response.result(static_cast<unsigned>(status));
        _response.version(11);
        if (status == 405) _response.set(http::field::allow, "GET, HEAD, OPTIONS");
        _response.set(http::field::content_type, "text/plain");
        _response.body() = body;
        _response.content_length(body.size());
        write(method, path, keepAlive, false);
    }

    void write(const std::string& method, const std::string& path, bool keepAlive, bool isHead)
    {
        // Once the server is stopping, the answer tells the client that the connection closes, and
        // the callback then closes it.
        const bool staysOpen = keepAlive && !_core.isStopping;
        _response.keep_alive(staysOpen);
        // Sending gets a fresh deadline, so a client that does not take its answer cannot hold the
        // connection.
        _stream.expires_after(_core.options.readTimeout);
        const int status = static_cast<int>(_response.result_int());
        http::async_write(
            _stream, _response,
            [self = shared_from_this(), method, path, status, staysOpen](beast::error_code ec, std::size_t) {
                // Logged even when the write failed; the time runs from the start of reading to
                // the end of the write.
                self->_core.writeAccessLog(self->_client, method, path, status, self->_start);
                if (ec || !staysOpen) return self->close();
                self->waitForRequest();
            });
    }

    void close()
    {
        beast::error_code ignored;
        _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Also cancels a pending read or write, whose callback then runs with an error and lets go
        // of the session.
        _stream.close();
    }

    HttpServer::Core& _core;
    beast::tcp_stream _stream;
    // Kept between requests, since a read may bring in bytes of the following one.
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    // A member because the asynchronous write refers to it until its callback runs.
    http::response<http::string_body> _response;
    std::string _client;
    Clock::time_point _start;
    bool _isIdle = false;
};

void HttpServer::Core::add(const std::shared_ptr<Session>& session)
{
    std::lock_guard<std::mutex> lock(sessionsMutex);
    sessions.emplace(session.get(), session);
}

void HttpServer::Core::remove(Session* session)
{
    std::lock_guard<std::mutex> lock(sessionsMutex);
    sessions.erase(session);
}

void HttpServer::Core::accept()
{
    // Round the loops, the accepting one included.
    const std::size_t pick = nextContext++ % (contexts.size() + 1);
    // With 3 extra contexts the picks go 0, 1, 2, 3, 0, where 0 is `ioc`.
    net::io_context& context = pick == 0 ? ioc : *contexts[pick - 1];
    // The new socket belongs to the picked loop, but this callback runs on `ioc`. One accept is
    // pending at a time; the callback arms the next.
    acceptor.async_accept(context, [this](beast::error_code ec, tcp::socket socket) {
        // Closing the acceptor completes the pending accept, which must not be armed again.
        if (isStopping) return;
        if (ec) {
            // Out of descriptors, usually: pause a moment instead of spinning.
            engine::log("dwell-backend: accept failed: %s", ec.message().c_str());
            retryTimer.expires_after(std::chrono::milliseconds(50));
            retryTimer.async_wait([this](beast::error_code waitError) {
                // `beginStop` cancels this wait, and the error then keeps accepting from resuming.
                if (!waitError) accept();
            });
            return;
        }
        beast::error_code ignored;
        // Sends small answers at once instead of letting the kernel hold them back to fill a
        // packet.
        socket.set_option(tcp::no_delay(true), ignored);
        if (open.load() >= options.maxConnections) {
            refuse(std::move(socket));
        } else {
            auto session = std::make_shared<Session>(*this, std::move(socket));
            // Registered before it starts, so that a stop can find it from its first step on.
            add(session);
            // Moves the first step to the session's own loop; if that is `ioc`, it may run right
            // here.
            net::dispatch(session->executor(), [session] { session->start(); });
        }
        accept();
    });
}

// A refused connection: the 503, then what the client still sends is read
// and dropped until it closes or the linger time is up. Closing with its
// request unread would make the kernel answer with a reset, which can
// overtake the 503 and leave the client with nothing.
struct Refusal : std::enable_shared_from_this<Refusal> {
    Refusal(tcp::socket socket, std::chrono::milliseconds linger)
        : socket(std::move(socket)), deadline(this->socket.get_executor())
    {
        deadline.expires_after(linger);
    }

    void start()
    {
        deadline.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec) return;
            beast::error_code ignored;
            self->socket.close(ignored);
        });
        net::async_write(socket, net::buffer(kBusyReply, std::strlen(kBusyReply)),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             beast::error_code ignored;
                             if (ec) return self->finish();
                             self->socket.shutdown(tcp::socket::shutdown_send, ignored);
                             self->drain();
                         });
    }

    void drain()
    {
        socket.async_read_some(net::buffer(scratch),
                               [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                   if (ec) return self->finish();
                                   self->drain();
                               });
    }

    void finish()
    {
        beast::error_code ignored;
        deadline.cancel();
        socket.close(ignored);
    }

    tcp::socket socket;
    net::steady_timer deadline;
    char scratch[1024];
};

void HttpServer::Core::refuse(tcp::socket socket)
{
    std::make_shared<Refusal>(std::move(socket), options.refusalLinger)->start();
}

void HttpServer::Core::beginStop()
{
    if (isStopping.exchange(true)) return;
    beast::error_code ignored;
    acceptor.close(ignored);
    retryTimer.cancel();
    std::vector<std::shared_ptr<Session>> live;
    {
        std::lock_guard<std::mutex> lock(sessionsMutex);
        for (auto& [raw, weak] : sessions) {
            if (auto session = weak.lock()) live.push_back(std::move(session));
        }
    }
    for (auto& session : live) net::post(session->executor(), [session] { session->closeIfIdle(); });
    for (auto& guard : keepRunning) guard.reset();
    // With nothing under way there is nothing to wait for (a refused
    // connection still lingering is dropped). Posted, so that the accept
    // the closed acceptor just aborted runs first: its socket belongs to
    // another loop, which must outlive it.
    if (open.load() == 0) return net::post(ioc, [this] { endLoops(); });
    graceTimer.expires_after(options.shutdownGrace);
    graceTimer.async_wait([this](beast::error_code ec) {
        if (!ec) endLoops();
    });
}

void HttpServer::Core::endLoops()
{
    ioc.stop();
    for (auto& context : contexts) context->stop();
}

void HttpServer::Core::writeAccessLog(const std::string& client, const std::string& method,
                                      const std::string& path, int status, Clock::time_point start)
{
    if (!options.accessLog) return;
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Only the path: the query carries the request key, the access token and the player's name.
    std::lock_guard<std::mutex> lock(logMutex);
    std::fprintf(options.accessLog, "%s %s %s %s %d %.2fms\n", utcNow().c_str(), client.c_str(),
                 method.c_str(), path.c_str(), status, milliseconds);
    // Each line reaches the file at once instead of waiting in the buffer.
    std::fflush(options.accessLog);
}

HttpServer::HttpServer(HttpServerOptions options, Handler handler)
    : _core(std::make_unique<Core>(std::move(options), std::move(handler)))
{
}

// Defined here because the header knows Core by name alone, and unique_ptr needs the full type to
// delete it.
HttpServer::~HttpServer() = default;

int HttpServer::bind(std::string& error)
{
    const std::string where = _core->options.host + ":" + std::to_string(_core->options.port);
    beast::error_code ec;
    tcp::resolver resolver(_core->ioc);
    const auto endpoints = resolver.resolve(_core->options.host, std::to_string(_core->options.port),
                                            tcp::resolver::passive, ec);
    if (ec || endpoints.empty()) {
        error = "cannot listen on " + where + ": " + (ec ? ec.message() : "no such address");
        return 0;
    }
    // The first resolved address is the one used; the others are not tried.
    const tcp::endpoint endpoint = endpoints.begin()->endpoint();
    tcp::acceptor& acceptor = _core->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Keeps a program started through exec from inheriting the listening socket and holding the
    // port.
    if (!ec) ::fcntl(acceptor.native_handle(), F_SETFD, FD_CLOEXEC);
    // SO_REUSEADDR only lets a restart bind past connections in TIME_WAIT;
    // unlike SO_REUSEPORT it never lets a second live listener share the port.
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    // Each step runs only if those before it succeeded, so `ec` still holds the first failure
    // below.
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(_core->options.backlog, ec);
    if (ec) {
        error = "cannot listen on " + where + ": " + ec.message();
        beast::error_code ignored;
        // Leaves the acceptor closed, which is how `run` knows there is nothing to serve.
        acceptor.close(ignored);
        return 0;
    }
    // Asked of the socket, since with a configured port 0 the system has picked the number.
    return acceptor.local_endpoint().port();
}

void HttpServer::setAccessLog(std::FILE* accessLog)
{
    _core->options.accessLog = accessLog;
}

void HttpServer::run()
{
    if (!_core->acceptor.is_open()) return;
    // Armed before the loop runs, as a loop without work returns at once.
    _core->accept();
    std::vector<std::thread> threads;
    for (auto& context : _core->contexts) threads.emplace_back([&context] { context->run(); });
    _core->ioc.run();
    for (std::thread& thread : threads) thread.join();
}

void HttpServer::stop()
{
    // Posted so that `beginStop` runs on the accepting loop; before `run` it waits in the queue
    // and is handled once the loop starts.
    net::post(_core->ioc, [core = _core.get()] { core->beginStop(); });
}

int HttpServer::openConnections() const
{
    return _core->open.load();
}

}  // namespace backend
