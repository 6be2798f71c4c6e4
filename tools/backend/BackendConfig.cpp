/*
 * Builds the backend's configuration by laying sources over one another in a single BackendConfig
 * object. File lines, environment variables and table-driven flags all end in applyValue, which
 * checks one value and stores it in its field; only the salt file is written to its field
 * directly. Whatever is applied last wins, so precedence is nothing more than call order, and
 * applyArguments sets that order. An error starts as a plain reason in applyValue and gains its
 * place on the way out: a file and line, a variable name or a flag. A failure stops the work at
 * once but does not undo what was applied before it.
 */
#include "BackendConfig.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/SettingsDefaults.h"

namespace backend {

namespace {

constexpr const char* kKeys[] = {"salt",
                                 "backend_url",
                                 "backend_host",
                                 "backend_port",
                                 "backend_database",
                                 "backend_settings",
                                 "backend_friends",
                                 "backend_ranking_size",
                                 "backend_threads",
                                 "backend_backlog",
                                 "backend_max_connections",
                                 "backend_read_timeout",
                                 "backend_idle_timeout",
                                 "backend_access_log",
                                 "backend_web",
                                 "backend_stages",
                                 "backend_write_limit",
                                 "backend_new_player_limit"};

// Strips blanks from both ends only, so "a b" keeps its inner space. The carriage return is in the
// set because std::getline leaves it on lines that end in CRLF.
std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone has to leave here: substr would throw when given npos as its start.
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Accepts plain decimal digits only, with no sign or blanks, and includes both bounds. `out` is
// written on success alone, so a rejected value leaves the caller's field as it was.
bool parseInt(const std::string& text, int low, int high, int& out)
{
    // Nine digits are at most 999999999, which fits an int, so atoi below cannot overflow. Leading
    // zeros count towards the nine, and a `high` of more than nine digits could never be reached.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const int value = std::atoi(text.c_str());
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// Reads the file whole and unconverted. An empty file is a success with empty text; `text` is left
// alone only when the file cannot be opened.
bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

int portOfUrl(const std::string& url)
{
    const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0) return 0;
    // With no path this is npos; the count computed from it is then larger than what remains, and
    // substr stops at the end of the address.
    const auto authorityEnd = url.find_first_of("/?#", scheme.size());
    const std::string authority = url.substr(scheme.size(), authorityEnd - scheme.size());
    const auto colon = authority.rfind(':');
    // A ']' after the last colon means that colon belongs to an IPv6 address: "[::1]" gives 80,
    // while "[::1]:8080" goes on to read 8080.
    if (colon == std::string::npos || authority.find(']', colon) != std::string::npos) return 80;
    int port = 0;
    return parseInt(authority.substr(colon + 1), 1, 65535, port) ? port : 0;
}

int BackendConfig::defaultThreads()
{
    // Under taskset or a container's CPU set the process may use fewer
    // processors than the machine has; more threads than those only take turns.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // The affinity call can fail, for one where the kernel's mask is larger than cpu_set_t. The
    // fallback may itself return 0 when the count is unknown, which the clamp below turns into 2.
    const int processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                               ? CPU_COUNT(&allowed)
                               : static_cast<int>(std::thread::hardware_concurrency());
    // One processor still gives 2 threads and 96 give 64. The bounds hold for the default only:
    // backend_threads accepts 1 to 256.
    return std::clamp(processors, 2, 64);
}

BackendConfig BackendConfig::defaults()
{
    // The member initialisers have run by now, so `threads` is already measured, but `port` is 0
    // until a backend_url or backend_port line in the settings text sets it.
    BackendConfig config;
    std::string error;
    // The compiled-in file is ours; a key it lacks just keeps the field's default.
    config.applyText(settingsDefaults, "settings.defaults", error);
    return config;
}

// Stores one value, or returns false with `error` set and the field unchanged. An unknown key
// returns true, which is what lets a game's own config file pass. The messages name the key and
// its range but do not quote the value. Text values are taken as they are, even when empty.
bool BackendConfig::applyValue(const std::string& key, const std::string& value, std::string& error)
{
    if (key == "salt") {
        salt = value;
    } else if (key == "backend_url") {
        const int urlPort = portOfUrl(value);
        if (urlPort == 0) {
            error = "backend_url is not an http address";
            return false;
        }
        // Only the port is kept from the address; its host does not touch `host`. This is the same
        // field backend_port sets, so the later of the two wins within a file.
        port = urlPort;
    } else if (key == "backend_host") {
        host = value;
    } else if (key == "backend_port") {
        // 0 is a valid value here, unlike in an address, where portOfUrl uses it to report
        // failure.
        if (!parseInt(value, 0, 65535, port)) {
            error = "backend_port must be a number from 0 to 65535";
            return false;
        }
    } else if (key == "backend_database") {
        databasePath = value;
    } else if (key == "backend_settings") {
        settingsPath = value;
    } else if (key == "backend_friends") {
        friendsPath = value;
    } else if (key == "backend_ranking_size") {
        if (!parseInt(value, 1, 1000, rankingSize)) {
            error = "backend_ranking_size must be a number from 1 to 1000";
            return false;
        }
    } else if (key == "backend_web") {
        webDir = value;
    } else if (key == "backend_access_log") {
        accessLogPath = value;
    } else {
        struct Bounded {
            const char* key;
            int low;
            int high;
            int* field;
        };
        // The rows point at this object's own fields, so the table is built on each call and
        // cannot be static. A new numeric key needs a row here, and an entry in kKeys to be
        // settable from the environment. The two limits start at 0 because 0 turns them off.
        const Bounded bounded[] = {{"backend_threads", 1, 256, &threads},
                                   {"backend_backlog", 1, 65535, &backlog},
                                   {"backend_max_connections", 1, 1000000, &maxConnections},
                                   {"backend_read_timeout", 1, 3600, &readTimeoutSeconds},
                                   {"backend_idle_timeout", 1, 3600, &idleTimeoutSeconds},
                                   {"backend_stages", 1, 100000, &stageCount},
                                   {"backend_write_limit", 0, 1000000, &writeLimit},
                                   {"backend_new_player_limit", 0, 1000000, &newPlayerLimit}};
        for (const Bounded& entry : bounded) {
            // A key that matches no row runs through the whole loop and reaches the final return
            // as accepted.
            if (key != entry.key) continue;
            if (!parseInt(value, entry.low, entry.high, *entry.field)) {
                error = std::string(entry.key) + " must be a number from " + std::to_string(entry.low) +
                        " to " + std::to_string(entry.high);
                return false;
            }
        }
    }
    return true;
}

// Stops at the first bad line, and the lines above it stay applied. A repeated key takes its last
// value.
bool BackendConfig::applyText(const std::string& text, const std::string& origin, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // what an editor shows.
        ++number;
        const std::string content = trim(line);
        // '#' opens a comment only as the first character of a line: in "salt = a#b" it is part of
        // the value.
        if (content.empty() || content[0] == '#') continue;
        // Splits at the first '=', so "salt = a=b" gives the value "a=b". A line without any '='
        // is an error even if it was meant for the game.
        const auto equals = content.find('=');
        if (equals == std::string::npos) {
            error = origin + ":" + std::to_string(number) + ": expected key = value";
            return false;
        }
        std::string valueError;
        if (!applyValue(trim(content.substr(0, equals)), trim(content.substr(equals + 1)), valueError)) {
            error = origin + ":" + std::to_string(number) + ": " + valueError;
            return false;
        }
    }
    return true;
}

bool BackendConfig::applyFile(const std::string& path, std::string& error)
{
    std::string text;
    if (!readFile(path, text)) {
        error = "cannot read config file " + path;
        return false;
    }
    // The path serves as the origin, which gives messages such as "dwell.conf:3: backend_port must
    // be a number from 0 to 65535".
    return applyText(text, path, error);
}

bool BackendConfig::applyEnvironment(std::string& error)
{
    for (const std::string key : kKeys) {
        std::string name = "DWELL_";
        // Raises ASCII letters only and keeps underscores, without regard to the locale:
        // backend_port becomes DWELL_BACKEND_PORT.
        for (char c : key) name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        const char* value = std::getenv(name.c_str());
        // Only an unset variable is skipped. One set to nothing is applied: it empties a text
        // field and is an error for a number. Values are not trimmed here as they are in a file,
        // so " 80" is refused as a port.
        if (!value) continue;
        std::string valueError;
        if (!applyValue(key, value, valueError)) {
            error = name + ": " + valueError;
            return false;
        }
    }
    return true;
}

// Walks the arguments twice so that a flag beats the environment wherever --config stands on the
// line: the first walk applies the config files, the second everything else.
bool BackendConfig::applyArguments(const std::vector<std::string>& arguments, std::string& error)
{
    // Several --config files are applied from left to right, a later one overriding the keys it
    // repeats.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--config") {
            if (i + 1 >= arguments.size()) {
                error = "--config needs a file";
                return false;
            }
            if (!applyFile(arguments[i + 1], error)) return false;
        }
    }
    // Has to stay between the two walks: earlier, the files would override the environment; later,
    // the environment would override the flags.
    if (!applyEnvironment(error)) return false;

    struct Flag {
        const char* name;
        const char* key;
    };
    // Each flag is another name for a config key, so its range check and field live in applyValue
    // alone. The salt has no entry, so it can be given on the command line only through a file.
    static constexpr Flag kFlags[] = {{"--host", "backend_host"},
                                      {"--port", "backend_port"},
                                      {"--database", "backend_database"},
                                      {"--settings", "backend_settings"},
                                      {"--friends", "backend_friends"},
                                      {"--ranking-size", "backend_ranking_size"},
                                      {"--threads", "backend_threads"},
                                      {"--backlog", "backend_backlog"},
                                      {"--max-connections", "backend_max_connections"},
                                      {"--read-timeout", "backend_read_timeout"},
                                      {"--idle-timeout", "backend_idle_timeout"},
                                      {"--access-log", "backend_access_log"},
                                      {"--web", "backend_web"},
                                      {"--stages", "backend_stages"},
                                      {"--write-limit", "backend_write_limit"},
                                      {"--new-player-limit", "backend_new_player_limit"}};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a bad option later on the line still makes the call
            // fail.
            wantsHelp = true;
            continue;
        }
        if (argument == "--check") {
            wantsCheck = true;
            continue;
        }
        // Whatever gets past the two switches above needs a value. As the last argument it has
        // none, and the message covers both cases because the name has not been looked up yet.
        if (i + 1 >= arguments.size()) {
            error = "unknown option or missing value: " + argument;
            return false;
        }
        // Steps over the value so that the loop lands on the next option. The value may itself
        // begin with a dash, as in "--access-log -".
        const std::string& value = arguments[++i];
        // Already applied in the first walk; applying it again here would undo the environment and
        // the flags to its left.
        if (argument == "--config") continue;
        if (argument == "--salt-file") {
            std::string text;
            if (!readFile(value, text)) {
                error = "cannot read salt file " + value;
                return false;
            }
            // Without a newline, find gives npos and the whole text is used. Trimming also drops
            // the carriage return of a CRLF file.
            salt = trim(text.substr(0, text.find('\n')));
            continue;
        }
        const Flag* flag = nullptr;
        for (const Flag& candidate : kFlags) {
            if (argument == candidate.name) flag = &candidate;
        }
        if (!flag) {
            error = "unknown option: " + argument;
            return false;
        }
        std::string valueError;
        if (!applyValue(flag->key, value, valueError)) {
            // The flag goes in front of the key's own message, for example "--port: backend_port
            // must be a number from 0 to 65535".
            error = argument + ": " + valueError;
            return false;
        }
    }
    return true;
}

std::string BackendConfig::usage()
{
    // The defaults shown are the built-in ones, not those changed by a config file, the
    // environment or flags. This object also holds the salt, which must not be streamed into the
    // text. The option and key lists below are written by hand and have to follow kFlags and
    // kKeys.
    const BackendConfig builtIn = defaults();
    std::ostringstream text;
    text << "Usage: dwell-backend [options]\n"
            "\n"
            "The reference backend of Dwell: remote settings and online rankings over HTTP.\n"
            "It answers GET qor_api/setting.php?n=0&lastupdate=... with the configured\n"
            "remote settings when they are newer, and GET qor_api/ranking.php?... by\n"
            "checking the request's key against the shared salt, storing the player's\n"
            "scores and answering the rankings, and GET /FBID/picture with a generated\n"
            "profile picture (the game's default picture address).\n"
            "\n"
            "Options:\n"
            "  --host ADDRESS      address to listen on (default "
         << builtIn.host
         << ")\n"
            "  --port PORT         port to listen on (default "
         << builtIn.port
         << ", the port of the game's default backend_url)\n"
            "  --database FILE     SQLite database of players and scores, created when absent\n"
            "                      (default "
         << builtIn.databasePath
         << "; \":memory:\" keeps nothing), or a PostgreSQL address\n"
            "                      postgresql://USER@HOST/DATABASE that several backends share\n"
            "  --settings FILE     JSON object with \"setting\" (carrying \"lastUpdate\") and \"quiz\"\n"
            "                      sections, offered to games whose settings are older\n"
            "  --friends FILE      Facebook friendships, two Facebook ids per line\n"
            "  --ranking-size N    rows per ranking list (default "
         << builtIn.rankingSize
         << ")\n"
            "  --threads N         serving threads (default: one per processor, here "
         << builtIn.threads
         << ")\n"
            "  --backlog N         connections the kernel queues before accept (default "
         << builtIn.backlog
         << ")\n"
            "  --max-connections N open connections at most; past it a 503 (default "
         << builtIn.maxConnections
         << ")\n"
            "  --read-timeout S    seconds a request may take to arrive (default "
         << builtIn.readTimeoutSeconds
         << ")\n"
            "  --idle-timeout S    seconds a kept-alive connection may wait (default "
         << builtIn.idleTimeoutSeconds
         << ")\n"
            "  --access-log FILE   one line per request (time, client, method, path, status,\n"
            "                      duration; never the query); \"-\" for standard output\n"
            "  --web DIR           serve the built browser game in DIR (scripts/web builds it\n"
            "                      into build-web/site) at every path the API does not answer\n"
            "  --stages N          stages of the game, bounding emblem values (default "
         << builtIn.stageCount
         << ")\n"
            "  --write-limit N     ranking requests a client address may make a minute, in\n"
            "                      bursts up to N; past it a 429 (default "
         << builtIn.writeLimit
         << "; 0: no limit)\n"
            "  --new-player-limit N  new players a client address may make a minute, likewise\n"
            "                      (default "
         << builtIn.newPlayerLimit
         << "; 0: no limit)\n"
            "  --check             check the SQLite database fully (PRAGMA integrity_check),\n"
            "                      print what was found and end: 0 when sound, 1 otherwise\n"
            "  --salt-file FILE    read the shared salt from the first line of FILE\n"
            "  --config FILE       read \"key = value\" lines (a game's dwell.conf works: its\n"
            "                      salt and backend_url are used, other game keys skipped)\n"
            "  --help              show this text\n"
            "\n"
            "Config keys: salt, backend_url, backend_host, backend_port, backend_database,\n"
            "backend_settings, backend_friends, backend_ranking_size, backend_threads,\n"
            "backend_backlog, backend_max_connections, backend_read_timeout,\n"
            "backend_idle_timeout, backend_access_log, backend_web, backend_stages,\n"
            "backend_write_limit, backend_new_player_limit.\n"
            "Each can also be set as DWELL_<KEY> in the environment (DWELL_SALT,\n"
            "DWELL_BACKEND_PORT, ...). Flags beat the environment, which beats --config.\n"
            "The salt defaults to the game's built-in salt; a game configured with another\n"
            "salt needs the same value here, or its ranking requests are refused.\n";
    return text.str();
}

}  // namespace backend
