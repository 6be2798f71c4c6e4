// RunningBackend: a real dwell-backend on a free loopback port for the length
// of a test, in this process, with an in-memory database unless the config
// names another.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "BackendServer.h"

class RunningBackend {
public:
    static constexpr const char* kSalt = "test-salt";

    explicit RunningBackend(backend::BackendConfig config = testConfig())
        : _server(std::make_unique<backend::BackendServer>(std::move(config)))
    {
        std::string error;
        if (!_server->init(error)) {
            _error = error;
            return;
        }
        _port = _server->port();
        _thread = std::thread([this] { _server->run(); });
    }
    ~RunningBackend()
    {
        _server->stop();
        if (_thread.joinable()) _thread.join();
    }

    static backend::BackendConfig testConfig()
    {
        backend::BackendConfig config;
        config.port = 0;
        config.salt = kSalt;
        config.databasePath = ":memory:";
        config.threads = 2;
        return config;
    }

    // "" when the server is up, else why not.
    const std::string& error() const { return _error; }
    int port() const { return _port; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    backend::BackendServer& server() { return *_server; }

    // GET of a full address as the game writes it, without re-encoding.
    httplib::Result get(const std::string& url)
    {
        httplib::Client client("127.0.0.1", _port);
        client.set_url_encode(false);
        return client.Get(url.substr(baseUrl().size() - 1).c_str());
    }

private:
    std::unique_ptr<backend::BackendServer> _server;
    std::thread _thread;
    std::string _error;
    int _port = 0;
};
