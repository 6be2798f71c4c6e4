// BackendConfig: everything dwell-backend can be told, with its defaults.
// The salt and the port default to the engine's built-in settings, so a game
// and a backend built from the same tree agree out of the box. Overrides come,
// weakest first, from a config file (the game's own "key = value" format, so
// a player's dwell.conf can be shared), DWELL_<KEY> environment variables and
// command-line flags. The salt is a secret: nothing here ever prints it.
#pragma once

#include <string>
#include <vector>

namespace backend {

struct BackendConfig {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string salt;
    std::string databasePath = "dwell-backend.db";
    std::string settingsPath;  // remote settings reply; empty: none offered
    std::string friendsPath;   // Facebook friend pairs; empty: none known
    int rankingSize = 50;      // rows per ranking list
    int threads = 8;
    bool wantsHelp = false;

    // Built-in defaults: "salt" and the port of "backend_url" from the engine's settings.
    static BackendConfig defaults();

    // Applies "key = value" lines ('#' starts a comment). Keys: salt,
    // backend_url (its port), backend_host, backend_port, backend_database,
    // backend_settings, backend_friends, backend_ranking_size, backend_threads.
    // Other keys belong to the game and are skipped. False with `error` set
    // naming the origin and line.
    bool applyText(const std::string& text, const std::string& origin, std::string& error);
    bool applyFile(const std::string& path, std::string& error);
    // DWELL_<KEY> for every key above (DWELL_SALT, DWELL_BACKEND_PORT, ...).
    bool applyEnvironment(std::string& error);
    // The whole command line without the program name: --config first, then
    // the environment, then the other flags.
    bool applyArguments(const std::vector<std::string>& arguments, std::string& error);

    static std::string usage();

private:
    bool applyValue(const std::string& key, const std::string& value, std::string& error);
};

// The port of an "http://host[:port]/..." address (80 when none is written),
// or 0 when the address is not plain http.
int portOfUrl(const std::string& url);

}  // namespace backend
