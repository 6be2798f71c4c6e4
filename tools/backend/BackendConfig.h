// BackendConfig: everything dwell-backend can be told, with its defaults.
// The salt and the port default to the game's built-in settings, so a game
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
    // A SQLite file, or a "postgresql://" address for a database that
    // several backend processes share.
    std::string databasePath = "dwell-backend.db";
    std::string settingsPath;        // remote settings reply; empty: none offered
    std::string friendsPath;         // Facebook friend pairs; empty: none known
    int rankingSize = 50;            // rows per ranking list
    int threads = defaultThreads();  // serving threads, also the database readers
    int backlog = 4096;              // the listen queue (the kernel may cap it)
    int maxConnections = 16384;
    int readTimeoutSeconds = 5;   // from a request's first byte to its last
    int idleTimeoutSeconds = 30;  // a kept-alive connection waiting for its next request
    std::string webDir;           // the built browser game, served beside the API; empty: none
    std::string accessLogPath;    // one line per request; "-": standard output; empty: none
    // Stages the game has: a score list or emblem total beyond three emblems
    // a stage is not the game's.
    int stageCount = 30;
    // Ranking requests and new players a client address may make a minute,
    // in bursts up to that many; past it a 429. 0: no limit. Generous: many
    // players can share one address behind a carrier's NAT.
    int writeLimit = 600;
    int newPlayerLimit = 60;
    bool wantsHelp = false;
    bool wantsCheck = false;  // check the SQLite file fully and end, instead of serving

    // One serving thread per processor this process may run on, 2 to 64.
    static int defaultThreads();
    // Built-in defaults: "salt" and the port of "backend_url" from the engine's settings.
    static BackendConfig defaults();

    // Applies "key = value" lines ('#' starts a comment); the keys are the
    // backend_* names listed by usage(), salt and backend_url (its port).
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
