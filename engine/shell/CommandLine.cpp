/*
 * Turns command-line words into ShellOptions by way of one table, whose entries hold a flag's
 * name, how many values it takes, its help text and a function that checks and stores the values.
 * The parser finds the entry, gathers that many values and leaves their meaning to the function.
 * The usage text is printed from the same table, so an added entry is parsed and listed with no
 * other change here. Options are written as each flag is met, so after a failure they still hold
 * what the earlier flags set.
 */
#include "shell/CommandLine.h"

#include <functional>

#include "shell/NumberText.h"

namespace engine {

namespace {

bool readWindowSize(const std::string& text, ShellOptions& options)
{
    // Splits at the first 'x', so "1280x720" gives 1280 and 720; a capital X is not a separator.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long width = 0, height = 0;
    if (!readWholeLong(text.substr(0, x), 64, 16384, width) ||
        !readWholeLong(text.substr(x + 1), 64, 16384, height))
        return false;
    // Stored only once both sides have been read, so a bad height does not leave a new width
    // behind.
    options.windowWidth = static_cast<int>(width);
    options.windowHeight = static_cast<int>(height);
    return true;
}

struct Flag {
    const char* name;
    // Exactly this many values reach apply, which is why the functions in the table index v[0] and
    // v[1] without checking the size.
    int valueCount;
    // Shown after the flag's name in the usage text, and in error messages as what was expected.
    const char* valueHelp;
    const char* help;
    // Returns false when a value is out of range or malformed.
    std::function<bool(ShellOptions&, const std::vector<std::string>&)> apply;
};

const std::vector<Flag>& flags()
{
    // Built on the first call and never changed afterwards, so parse may keep a pointer to an
    // entry. A switch without a value returns the result of its own assignment, which is true, and
    // so cannot fail.
    static const std::vector<Flag> table = {
        {"--headless", 0, "", "offscreen target, silent audio, virtual clock",
         [](ShellOptions& o, const auto&) { return o.isHeadless = true; }},
        {"--frames", 1, "N", "run N frames, then quit through the background path",
         [](ShellOptions& o, const auto& v) { return readWholeLong(v[0], 1, maxFrameCount, o.frames); }},
        {"--dt", 1, "S", "seconds per frame of the virtual clock (default 1/60)",
         [](ShellOptions& o, const auto& v) { return readWholeDouble(v[0], 1e-6, 1.0, o.dt); }},
        {"--realtime", 0, "", "follow the wall clock in a headless run",
         [](ShellOptions& o, const auto&) { return o.isRealtime = true; }},
        {"--draw-every-frame", 0, "", "draw every frame of a headless run, not only those it saves",
         [](ShellOptions& o, const auto&) { return o.drawsEveryFrame = true; }},
        {"--seed", 1, "N", "seed every random source for a reproducible run",
         [](ShellOptions& o, const auto& v) {
             // Read into a local first, so a malformed number leaves o.seed as it was.
             std::uint32_t seed = 0;
             if (!readWholeUint32(v[0], seed)) return false;
             o.seed = seed;
             return true;
         }},
        {"--window", 1, "WxH", "window size in pixels (default 1280x720)",
         [](ShellOptions& o, const auto& v) { return readWindowSize(v[0], o); }},
        {"--screenshot", 1, "FILE", "write the last frame as PNG",
         [](ShellOptions& o, const auto& v) { return !(o.screenshotPath = v[0]).empty(); }},
        {"--screenshot-every", 2, "K DIR", "write every K-th frame as DIR/frame-NNNNNN.png",
         [](ShellOptions& o, const auto& v) {
             long every = 0;
             // The upper limit of 2^30 fits an int, so the cast below loses nothing. An empty
             // directory is refused here too, before either option is stored.
             if (!readWholeLong(v[0], 1, 1L << 30, every) || v[1].empty()) return false;
             o.screenshotEvery = static_cast<int>(every);
             o.screenshotDir = v[1];
             return true;
         }},
        {"--events", 1, "FILE",
         "play scripted touches, drags, keys and gamepad buttons (see the README, also in share/doc/dwell)",
         [](ShellOptions& o, const auto& v) { return !(o.eventsPath = v[0]).empty(); }},
        {"--data-dir", 1, "DIR", "keep saves, settings and logs in DIR",
         [](ShellOptions& o, const auto& v) { return !(o.dataDir = v[0]).empty(); }},
        {"--verbose", 0, "", "print the log on standard error too (it is kept in DATA_DIR/dwell.log)",
         [](ShellOptions& o, const auto&) { return o.isVerbose = true; }},
        {"--lang", 1, "en|zh", "set the language setting before start",
         [](ShellOptions& o, const auto& v) {
             o.lang = v[0];
             return o.lang == "en" || o.lang == "zh";
         }},
        {"--config", 1, "FILE", "read settings from FILE instead of dwell.conf",
         [](ShellOptions& o, const auto& v) { return !(o.configPath = v[0]).empty(); }},
        {"--scene", 1, "NAME[:ARG]", "start from a named scene instead of the first one",
         [](ShellOptions& o, const auto& v) {
             // Only the first colon splits: "A:1:2" gives the name "A" and the argument "1:2".
             // Without a colon, find returns npos and substr takes the whole text as the name.
             // hasSceneArgument tells "A:" (an empty argument) from "A" (none), since
             // sceneArgument is empty for both; ":1" fails for want of a name.
             const auto colon = v[0].find(':');
             o.sceneName = v[0].substr(0, colon);
             o.hasSceneArgument = colon != std::string::npos;
             o.sceneArgument = o.hasSceneArgument ? v[0].substr(colon + 1) : "";
             return !o.sceneName.empty();
         }},
        {"--report", 1, "FILE", "write a JSON report of the run at exit",
         [](ShellOptions& o, const auto& v) { return !(o.reportPath = v[0]).empty(); }},
        {"--autoplay", 0, "", "let the program's own player play, through the same touches a person makes",
         [](ShellOptions& o, const auto&) { return o.autoplays = true; }},
        {"--autoplay-skill", 1, "0..1", "how well the player plays (default 1; implies --autoplay)",
         [](ShellOptions& o, const auto& v) {
             // Set before the value is read, because giving a skill is in itself a request for the
             // player.
             o.autoplays = true;
             return readWholeDouble(v[0], 0, 1, o.autoplaySkill);
         }},
        {"--autoplay-tour", 0, "",
         "the player also takes the detours a curious player takes, once each (implies --autoplay)",
         [](ShellOptions& o, const auto&) { return o.autoplays = o.autoplayTours = true; }},
        {"--autoplay-input", 1, "touch|keys|gamepad",
         "what the player presses with: the touches (default), the keyboard alone or a game controller alone "
         "(implies --autoplay)",
         [](ShellOptions& o, const auto& v) {
             o.autoplays = true;
             // The match is exact and case-sensitive; a word that is not listed falls through to
             // the false below.
             const std::pair<const char*, AutoPlayer::Hands> names[] = {
                 {"touch", AutoPlayer::Hands::touch},
                 {"keys", AutoPlayer::Hands::keys},
                 {"gamepad", AutoPlayer::Hands::gamepad}};
             for (const auto& [name, hands] : names)
                 if (v[0] == name) {
                     o.autoplayHands = hands;
                     return true;
                 }
             return false;
         }},
        {"--help", 0, "", "show this text", [](ShellOptions& o, const auto&) { return o.showsUsage = true; }},
    };
    return table;
}

}  // namespace

// Works from left to right and applies each flag at once, so a repeated flag overwrites the
// earlier value: "--dt 0.01 --dt 0.02" ends with 0.02. The first error stops the walk. An empty
// list succeeds and leaves the options alone.
bool CommandLine::parse(const std::vector<std::string>& arguments, ShellOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::vector<std::string> values;
        // "--flag=value" is accepted for flags taking one value.
        const auto equals = name.find('=');
        // The first '=' splits, so "--events=a=b" has the value "a=b". "--lang=" yields one empty
        // value, which counts as given: the next argument is not taken in its place, and the
        // flag's own check judges the empty text.
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            values.push_back(name.substr(equals + 1));
            name.resize(equals);
        }
        const Flag* flag = nullptr;
        // Names must match in full; a shortened flag is unknown.
        for (const Flag& candidate : flags())
            if (name == candidate.name) flag = &candidate;
        if (!flag) {
            error = "unknown argument: " + arguments[i];
            return false;
        }
        // A joined value suits only flags that take exactly one. "--headless=1" is refused as
        // taking no value, and "--screenshot-every=5" because its two values must come as separate
        // arguments.
        if (!values.empty() && flag->valueCount != 1) {
            error =
                name + " takes " + (flag->valueCount == 0 ? "no value" : "its values as separate arguments");
            return false;
        }
        // A joined value already fills the count, so the loop is skipped. Otherwise it advances
        // the outer index, which keeps the values from being read again as flags. They are taken
        // whatever they look like: in "--events --headless" the second word is the file name.
        while (static_cast<int>(values.size()) < flag->valueCount) {
            if (++i >= arguments.size()) {
                error = name + " needs " + flag->valueHelp;
                return false;
            }
            values.push_back(arguments[i]);
        }
        if (!flag->apply(options, values)) {
            std::string given;
            // Joins the values with spaces for the message: "--screenshot-every 0 out" reports '0
            // out' (expected K DIR).
            for (const std::string& v : values) given += (given.empty() ? "" : " ") + v;
            error = "bad value for " + name + ": '" + given + "' (expected " + flag->valueHelp + ")";
            return false;
        }
    }
    return true;
}

bool CommandLine::parse(int argc, char** argv, ShellOptions& options, std::string& error)
{
    std::vector<std::string> arguments;
    // Starts at 1 to skip the program's name; with no further arguments the list is empty and
    // parsing succeeds.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parse(arguments, options, error);
}

std::string CommandLine::usage(const std::string& programName)
{
    std::string text = "usage: " + programName + " [flags]\n";
    for (const Flag& flag : flags()) {
        std::string left = std::string("  ") + flag.name;
        if (flag.valueCount > 0) left += std::string(" ") + flag.valueHelp;
        // Help texts line up at column 30: "  --seed N" has 10 characters and gets 20 spaces. A
        // longer left part, such as the 37 characters of --autoplay-input, pushes its help to the
        // right, with two spaces between them.
        if (left.size() < 30)
            left.resize(30, ' ');
        else
            left += "  ";
        text += left + flag.help + "\n";
    }
    return text;
}

}  // namespace engine
