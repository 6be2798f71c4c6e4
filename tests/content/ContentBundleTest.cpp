// The authored settings bundle: shape, completeness and playability of its data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/PropertyList.h"
#include "base/String.h"
#include "content/ContentBundle.h"

namespace {

using Entry = ContentBundle::Entry;

// A missing key and an empty value both come back as "", so a check that must tell them apart has
// to ask count() first.
std::string get(const Entry& e, const std::string& key)
{
    auto it = e.find(key);
    return it == e.end() ? std::string() : it->second;
}

// Goes through get, and atoi never reports an error: missing or non-numeric text reads as 0, and
// "1.9" reads as 1. A check that accepts 0 therefore cannot notice a missing key; the stage key
// test covers that separately.
int num(const Entry& e, const std::string& key)
{
    return std::atoi(get(e, key).c_str());
}
// Text that is missing or not a number reads as 0.0, so a "greater than zero" check on the result
// also catches an absent key.
double real(const Entry& e, const std::string& key)
{
    return std::atof(get(e, key).c_str());
}

// Empty pieces inside the text are kept but one after a final delimiter is not: "a,,b" gives three
// pieces, "a,b," gives two, and "" gives none.
std::vector<std::string> split(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    std::stringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter)) pieces.push_back(piece);
    return pieces;
}

bool isWholeNumber(const std::string& text)
{
    // Adding the comparison to begin() skips one leading minus, so "-12" is tested as "12". A lone
    // "-" leaves an empty range, for which all_of is true, hence the last condition.
    return !text.empty() && std::all_of(text.begin() + (text[0] == '-'), text.end(), ::isdigit) &&
           text != "-";
}

bool isDecimal(const std::string& text)
{
    char* end = nullptr;
    // strtod leaves end at the first character it could not use, so the text is a number only if
    // that is the terminator: "0.5" passes, "0.5s" stops at the s. Empty text would also end at
    // the terminator and needs its own test.
    std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Accepts lower-case ASCII letters and digits only: "line2" passes, while "Line2" and "line_2"
// fail.
bool isStem(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Every key the game reads from a stage entry, and whether it is a whole number.
const std::pair<const char*, bool> kStageKeys[] = {{"lineID", true},
                                                   {"stationID", true},
                                                   {"stationShortName", false},
                                                   {"trafficLevel", true},
                                                   {"helpLevel", true},
                                                   {"lineShortName", false},
                                                   {"unlockPoint", true},
                                                   {"position", false},
                                                   {"requirePassenger", true},
                                                   {"upgradeCapacity", true},
                                                   {"upgradeSatisfaction", false},
                                                   {"TRAINCOMING", true},
                                                   {"TRAINWAITING", true},
                                                   {"RUSHTIME", false},
                                                   {"TRAINCAPACITY", true},
                                                   {"NUMBEROFBAD", true},
                                                   {"NUMBEROFINITBAD", true},
                                                   {"NUMBEROFMODE5", true},
                                                   {"NUMBEROFOUT", true},
                                                   {"BADPROBABILITY", true},
                                                   {"BADINTERVAL", true},
                                                   {"MAXPASSENGER", true},
                                                   {"deductSatisfaction", false},
                                                   {"LITTERINGPERCENTAGE", true},
                                                   {"trainID", true},
                                                   {"numberOfPlatform", true},
                                                   {"TOTALROUND", true},
                                                   {"direction", true},
                                                   {"isTerminal", true},
                                                   {"LITTERINGPROBABILITY", false},
                                                   {"PASSENGERPROBABILITY", false},
                                                   {"emblem3", false},
                                                   {"emblem2", false},
                                                   {"emblem1", false},
                                                   {"platDoor", true},
                                                   {"floorID", true},
                                                   {"topText", true},
                                                   {"view", true},
                                                   {"specialService", true},
                                                   {"railcar", true}};

// These are checked only for being non-empty; the timing test and the rank test look into the
// values of some of them.
const char* const kSettingKeys[] = {"TRAINSPEED",
                                    "DOORCLOSINGALERT",
                                    "GAMETIMEOUT",
                                    "DOORCLOSINGDELAY",
                                    "STAFFTIME",
                                    "STAFF_UNLOCK_COST",
                                    "STAFF_UPGRADE_COST",
                                    "STATION_CAPACITY_UPGRADE_COST",
                                    "STATION_SATISFACTION_UPGRADE_COST",
                                    "STAFF_RANK_EMBLEM",
                                    "ADMESSAGE1",
                                    "ADMESSAGE2",
                                    "ADMESSAGE3",
                                    "ADMESSAGE4",
                                    "ADMESSAGE1_en",
                                    "ADMESSAGE2_en",
                                    "ADMESSAGE3_en",
                                    "ADMESSAGE4_en",
                                    "lastUpdate"};

// Every passenger type must fill all of these, in both languages.
const char* const kPassengerTexts[] = {"name", "name_en", "description", "description_en", "talk", "talk_en"};
// Optional as a group: a type has all four exactly when its "behavior" is set.
const char* const kBehaviorTexts[] = {"behaviorRule", "behaviorRule_en", "behaviorWarn", "behaviorWarn_en"};
const char* const kPassengerNumbers[] = {"passengerID", "mode", "initBad", "badIcon",
                                         "qJumping",    "rush", "leave"};
// Read as decimals, and each must be above zero.
const char* const kPassengerTimes[] = {"walkSpeed",        "walkbadSpeed",        "frameIntervalTime",
                                       "walkFrameIntTime", "walkbadFrameIntTime", "stayFrameIntTime"};

// The four numbers of one emblem rule, in the order in which the text lists them; ruleOf fills the
// struct by position, so the field order matters.
struct Rule {
    int percent, satisfaction, delay, coins;
};

// "80,70,30,5" becomes percent 80, satisfaction 70, delay 30, coins 5. Any other number of pieces
// gives -1 throughout, which the caller's range checks reject, so a malformed rule fails there
// without a separate error path.
Rule ruleOf(const std::string& text)
{
    const auto p = split(text, ',');
    if (p.size() != 4) return {-1, -1, -1, -1};
    return {std::atoi(p[0].c_str()), std::atoi(p[1].c_str()), std::atoi(p[2].c_str()),
            std::atoi(p[3].c_str())};
}

// name:weight pairs, or empty when malformed.
std::vector<std::pair<std::string, int>> weightedList(const std::string& text)
{
    // "1:30,2:10" becomes ("1", 30) and ("2", 10). One bad item discards the whole list, and empty
    // text gives an empty list too, so a caller's test for emptiness catches both. Negative
    // weights pass here, because isWholeNumber allows a minus; callers judge the weights.
    std::vector<std::pair<std::string, int>> items;
    for (const std::string& item : split(text, ',')) {
        const auto parts = split(item, ':');
        if (parts.size() != 2 || !isWholeNumber(parts[1])) return {};
        items.emplace_back(parts[0], std::atoi(parts[1].c_str()));
    }
    return items;
}

// Each test gets its own freshly loaded bundle. A failed assertion in SetUp makes GoogleTest skip
// the test body, so the tests may take a loaded bundle for granted.
class ContentBundleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The path is built from the source directory fixed at compile time, so the result does
        // not depend on the working directory.
        const std::string path = std::string(DWELL_SOURCE_DIR) + "/content/bundle/globalsetting.plist";
        std::string error;
        ASSERT_TRUE(bundle.load(path, error)) << error;
    }

    // A section keeps its keys in order and the data in entries. The tests walk order and look
    // each key up with at(), so a key listed without an entry throws and fails the test.
    const ContentBundle::Section& stations() const { return bundle.section("station"); }
    const ContentBundle::Section& passengers() const { return bundle.section("passenger"); }
    // Throws for an unknown name; check entries.count() first where the name comes from other
    // data, as the stage mix test does.
    const Entry& type(const std::string& name) const { return passengers().entries.at(name); }

    ContentBundle bundle;
};

TEST_F(ContentBundleTest, EveryStageHoldsEveryKeyTheGameReads)
{
    // A lower bound, not an exact count, so stages can be added without touching this test.
    ASSERT_GE(stations().order.size(), 30u);
    for (const std::string& key : stations().order) {
        const Entry& stage = stations().entries.at(key);
        for (const auto& [name, whole] : kStageKeys) {
            // Presence is asserted before the value is read, because get would turn a missing key
            // into "". Being an ASSERT, it ends the test at the first key that is absent.
            ASSERT_TRUE(stage.count(name)) << "station " << key << " lacks " << name;
            if (whole) {
                EXPECT_TRUE(isWholeNumber(get(stage, name))) << "station " << key << " " << name;
            }
        }
        // The entry repeats its own key as a number; the route test relies on that number to find
        // neighbouring stages.
        EXPECT_EQ(get(stage, "stationID"), key);
        // The key table marks these as not whole because they may hold fractions, so their format
        // is checked here instead.
        for (const char* name : {"RUSHTIME", "deductSatisfaction", "upgradeSatisfaction"})
            EXPECT_TRUE(isDecimal(get(stage, name))) << "station " << key << " " << name;
        EXPECT_TRUE(isStem(get(stage, "stationShortName"))) << key;
        EXPECT_TRUE(isStem(get(stage, "lineShortName"))) << key;
        const int cars = num(stage, "numberOfPlatform");
        EXPECT_TRUE(cars >= 1 && cars <= 4) << key;
        EXPECT_TRUE(num(stage, "trafficLevel") >= 1 && num(stage, "trafficLevel") <= 5) << key;
        EXPECT_TRUE(num(stage, "helpLevel") >= 1 && num(stage, "helpLevel") <= 5) << key;
        // The game keeps per-type counts and notice flags for type numbers up to 29 and routes up to 9.
        EXPECT_TRUE(num(stage, "lineID") >= 1 && num(stage, "lineID") <= 9) << key;
        // num cuts off the fraction, which still suits this bound: "1.5" reads as 1 and passes,
        // "0.9" reads as 0 and fails.
        EXPECT_GE(num(stage, "upgradeSatisfaction"), 1)
            << "a satisfaction upgrade below 1 adds nothing: " << key;
    }
    for (const char* name : kSettingKeys) EXPECT_FALSE(bundle.setting(name).empty()) << "setting " << name;
}

TEST_F(ContentBundleTest, RoutesHaveFiveConsecutiveStagesAndOpenInTurn)
{
    // Collects what the stages with the same lineID say about their route; the shared values come
    // from the first such stage met.
    struct Route {
        std::vector<int> stages;
        std::string shortName, position;
        int unlockPoint = -1;
    };
    // The map sorts by lineID, and the walk below depends on it: unlock points and map positions
    // are compared from one route number to the next.
    std::map<int, Route> routes;
    std::set<std::string> stageNames;
    for (const std::string& key : stations().order) {
        const Entry& stage = stations().entries.at(key);
        // operator[] creates an empty Route the first time a lineID turns up, and its empty stage
        // list is what marks the stage as the first of its group.
        Route& route = routes[num(stage, "lineID")];
        if (route.stages.empty()) {
            route.shortName = get(stage, "lineShortName");
            route.position = get(stage, "position");
            route.unlockPoint = num(stage, "unlockPoint");
        }
        // The first entry of a group names it; the others must agree or the map lies.
        EXPECT_EQ(get(stage, "lineShortName"), route.shortName) << key;
        EXPECT_EQ(get(stage, "position"), route.position) << key;
        EXPECT_EQ(num(stage, "unlockPoint"), route.unlockPoint) << key;
        route.stages.push_back(num(stage, "stationID"));
        // insert reports false in second for a name already present. The set lives outside the
        // loop, so stage names must be unique across all routes, not just within one.
        EXPECT_TRUE(stageNames.insert(get(stage, "stationShortName")).second)
            << "duplicate stage name " << key;
    }
    ASSERT_GE(routes.size(), 6u);
    // Asserted before routes[1] is used, since operator[] would otherwise quietly add an empty
    // route.
    ASSERT_TRUE(routes.count(1));
    EXPECT_EQ(routes[1].unlockPoint, 0);
    // Both start below the values expected, so the first route passes the strict comparisons: its
    // unlock point of 0 is greater than -1.
    int lastUnlock = -1, lastX = -100000;
    std::set<std::string> routeNames;
    for (auto& [lineId, route] : routes) {
        EXPECT_EQ(route.stages.size(), 5u) << "route " << lineId;
        // Stages were collected in bundle order, so they are sorted before neighbours are
        // compared. Ids 6, 7, 8, 9, 10 pass; a gap or a repeated id breaks the step of one.
        std::sort(route.stages.begin(), route.stages.end());
        // The next stage is the one with stationID one lower, so a route's ids must run without gaps.
        for (std::size_t i = 1; i < route.stages.size(); ++i)
            EXPECT_EQ(route.stages[i], route.stages[i - 1] + 1) << lineId;
        // Strictly greater, so no two routes may share an unlock point.
        EXPECT_GT(route.unlockPoint, lastUnlock) << lineId;
        lastUnlock = route.unlockPoint;
        // A position is "x_y": "120_340" gives x 120 and y 340. Only x is ordered, and it has to
        // grow with the route number.
        const auto xy = split(route.position, '_');
        ASSERT_EQ(xy.size(), 2u) << route.position;
        EXPECT_TRUE(isWholeNumber(xy[0]) && isWholeNumber(xy[1])) << route.position;
        EXPECT_GT(std::atoi(xy[0].c_str()), lastX) << lineId;
        lastX = std::atoi(xy[0].c_str());
        EXPECT_TRUE(routeNames.insert(route.shortName).second) << route.shortName;
    }
    // All souvenirs and the last route can be reached with the emblems there are.
    EXPECT_LE(lastUnlock, static_cast<int>(stations().order.size()) * 3);
}

TEST_F(ContentBundleTest, EverySpecialCaseOfTheScreensHasAStage)
{
    // Gathered over all stages and judged after the loop: it is enough that some stage shows each
    // case, whichever stage it is.
    bool view1 = false, topText0 = false, terminal = false, reversed = false;
    std::set<int> cars, specialServices, railcars;
    for (const std::string& key : stations().order) {
        const Entry& s = stations().entries.at(key);
        if (num(s, "specialService") == 1) specialServices.insert(num(s, "stationID"));
        if (num(s, "railcar") == 1) railcars.insert(num(s, "stationID"));
        view1 |= num(s, "view") == 1;
        // A missing topText would read as 0 and count here as well; the stage key test is what
        // guarantees that the key exists.
        topText0 |= num(s, "topText") == 0;
        terminal |= num(s, "isTerminal") == 1;
        // Any direction other than 1 counts as reversed.
        reversed |= num(s, "direction") != 1;
        cars.insert(num(s, "numberOfPlatform"));
    }
    // Grand Central's special service and the Meadow Line's railcar.
    EXPECT_EQ(specialServices, (std::set<int>{27}));
    // Compared as a whole set, so a stage that gains the railcar flag fails this just as one that
    // loses it does. Moving the flag means changing this list too.
    EXPECT_EQ(railcars, (std::set<int>{6, 7, 8, 9, 10}));
    EXPECT_TRUE(view1);
    EXPECT_TRUE(topText0);
    EXPECT_TRUE(terminal);
    EXPECT_TRUE(reversed);
    EXPECT_EQ(cars, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(ContentBundleTest, StageMixesNameKnownTypesAndFillEveryList)
{
    for (const std::string& key : stations().order) {
        const Entry& stage = stations().entries.at(key);
        // An empty result means either no list or a malformed one, and the assertion below stops
        // on both.
        const auto mix = weightedList(get(stage, "PASSENGERPROBABILITY"));
        ASSERT_FALSE(mix.empty()) << "station " << key;
        bool rush = false, calmNormal = false, alight = false;
        int total = 0;
        for (const auto& [name, weight] : mix) {
            // Must come before type(name), which throws on a name the passenger section does not
            // have.
            ASSERT_TRUE(passengers().entries.count(name)) << "station " << key << " names type " << name;
            const Entry& t = type(name);
            rush |= num(t, "rush") == 1;
            // One type has to meet all the conditions at once: not bad at the start, a mode other
            // than 5, and a weight above zero. A type listed as "3:0" does not count here,
            // although it can still satisfy the rush and alight checks, which ignore the weight.
            calmNormal |= num(t, "initBad") == 0 && num(t, "mode") != 5 && weight > 0;
            alight |= num(t, "leave") == 0 && num(t, "mode") != 5;
            total += weight;
        }
        // The game draws from these lists without checking that they are empty.
        EXPECT_TRUE(rush) << "station " << key << " has no type that rushes the doors";
        EXPECT_TRUE(calmNormal) << "station " << key << " has no calm type to spawn";
        EXPECT_TRUE(alight) << "station " << key << " has no type that alights";
        EXPECT_GT(total, 0) << key;
        const auto litter = weightedList(get(stage, "LITTERINGPROBABILITY"));
        ASSERT_FALSE(litter.empty()) << key;
        // Unlike the passenger mix, where only the total must be positive, each litter entry needs
        // a weight of its own above zero.
        for (const auto& [kind, weight] : litter) EXPECT_TRUE(isWholeNumber(kind) && weight > 0) << key;
    }
}

TEST_F(ContentBundleTest, EmblemRulesGetStricterTowardsThreeEmblems)
{
    for (const std::string& key : stations().order) {
        const Entry& stage = stations().entries.at(key);
        // Ordered from the rule for three emblems down to the rule for one, as the comparisons
        // below expect.
        const Rule r3 = ruleOf(get(stage, "emblem3")), r2 = ruleOf(get(stage, "emblem2")),
                   r1 = ruleOf(get(stage, "emblem1"));
        for (const Rule& r : {r3, r2, r1}) {
            EXPECT_TRUE(r.percent > 0 && r.percent <= 100) << key;
            EXPECT_TRUE(r.satisfaction >= 0 && r.satisfaction <= 120) << key;
            EXPECT_TRUE(r.delay >= 0 && r.coins > 0) << key;
        }
        // Neighbouring rules may ask for the same percentage: 90, 80, 80 passes, 80, 90, 70 does
        // not.
        EXPECT_TRUE(r3.percent >= r2.percent && r2.percent >= r1.percent) << key;
        EXPECT_TRUE(r3.satisfaction >= r2.satisfaction && r2.satisfaction >= r1.satisfaction) << key;
        // The comparison runs the other way here, since a smaller permitted delay is the stricter
        // one: 5, 10, 20 passes.
        EXPECT_TRUE(r3.delay <= r2.delay && r2.delay <= r1.delay) << key;
        // Coins must differ strictly, so each further emblem pays more than the one before.
        EXPECT_TRUE(r3.coins > r2.coins && r2.coins > r1.coins) << key;
    }
}

TEST_F(ContentBundleTest, TimingLeavesRoomForAnOnTimeDeparture)
{
    const int trainSpeed = std::atoi(bundle.setting("TRAINSPEED").c_str());
    const int alert = std::atoi(bundle.setting("DOORCLOSINGALERT").c_str());
    // Raises the least allowed alert time second for second: with a delay of 5, the sum below is 6
    // + 1 + 5 + 4 + 5 + 2, so the alert must be at least 23.
    const int closingDelay = std::atoi(bundle.setting("DOORCLOSINGDELAY").c_str());
    // The run-in is split into two legs of (TRAINSPEED - 8) / 2 s and an 8 s stop.
    EXPECT_GE(trainSpeed, 8);
    // Pressing close as soon as the button starts to flash shuts the doors after the two
    // announcements (6 s + 1 s), the closing delay (+ 4 s) and the slide of the leaves (5 s).
    EXPECT_GE(alert, 6 + 1 + closingDelay + 4 + 5 + 2);
    // The global times are shared by all stages while the waiting time is set per stage, so the
    // sum is checked for each. With a train speed of 20 and an alert of 25, TRAINWAITING must be
    // at least 20 + 2 + 5 + 25 = 52.
    for (const std::string& key : stations().order) {
        const Entry& stage = stations().entries.at(key);
        // The doors are open (run-in, 2 s, 5 s slide) before the close button starts to flash.
        EXPECT_GE(num(stage, "TRAINWAITING"), trainSpeed + 2 + 5 + alert) << key;
        // A rusher sets off 1 s before the doors start closing and must reach them before they
        // shut; about 30 steps from below the screen to the door.
        EXPECT_LE(real(stage, "RUSHTIME") * 30, closingDelay + 6) << key;
        // The most passengers that the trains of all rounds can take: a TRAINCAPACITY of 10 with 3
        // for numberOfPlatform and 4 rounds gives 10 * 2 * 3 * 4 = 240. A larger requirement could
        // not be met even with full trains.
        const int capacity =
            num(stage, "TRAINCAPACITY") * 2 * num(stage, "numberOfPlatform") * num(stage, "TOTALROUND");
        EXPECT_LE(num(stage, "requirePassenger"), capacity)
            << "station " << key << " asks for more than the trains hold";
        EXPECT_GE(num(stage, "MAXPASSENGER"), num(stage, "TRAINCAPACITY")) << key;
    }
}

TEST_F(ContentBundleTest, PassengerTypesCoverEveryModeFlagAndText)
{
    ASSERT_GE(passengers().order.size(), 21u);
    std::set<int> modes, badIcons;
    std::set<std::string> flags, shortNames;
    // Counts along with the loop, so the types must be listed as "1", "2", "3" and so on; a gap, a
    // swap or a start at another number fails.
    int expectedId = 1;
    for (const std::string& key : passengers().order) {
        const Entry& t = type(key);
        // Free mode draws "1" to "21"; the ids are the type names.
        EXPECT_EQ(key, std::to_string(expectedId++));
        EXPECT_EQ(get(t, "passengerID"), key);
        EXPECT_LE(std::atoi(key.c_str()), 29) << "type numbers above 29 are not counted";
        for (const char* name : kPassengerNumbers)
            EXPECT_TRUE(isWholeNumber(get(t, name))) << key << " " << name;
        for (const char* name : kPassengerTimes) EXPECT_GT(real(t, name), 0.0) << key << " " << name;
        for (const char* name : kPassengerTexts) EXPECT_FALSE(get(t, name).empty()) << key << " " << name;
        const std::string behavior = get(t, "behavior");
        // Compares emptiness with emptiness, so a rule text without a behavior is reported as well
        // as a behavior without its texts.
        for (const char* name : kBehaviorTexts)
            EXPECT_EQ(get(t, name).empty(), behavior.empty()) << key << " " << name;
        if (!behavior.empty()) {
            EXPECT_TRUE(isStem(behavior)) << key;
        }
        EXPECT_TRUE(isStem(get(t, "shortName"))) << key;
        EXPECT_TRUE(shortNames.insert(get(t, "shortName")).second) << key;
        const int mode = num(t, "mode");
        // Mode 3 is not accepted, so the range check for queue jumpers below in effect leaves 1, 2
        // and 4.
        EXPECT_TRUE(mode == 0 || mode == 1 || mode == 2 || mode == 4 || mode == 5) << key;
        modes.insert(mode);
        // Values other than 1 and 2 are folded into 0, so the set compared at the end can hold no
        // more than three members.
        badIcons.insert(num(t, "badIcon") == 1 || num(t, "badIcon") == 2 ? num(t, "badIcon") : 0);
        for (const char* flag : {"initBad", "qJumping", "rush", "leave"})
            if (num(t, flag) == 1) flags.insert(flag);
        // behavior holds a name rather than 0 or 1, so it cannot go through the flag loop above.
        if (!behavior.empty()) flags.insert("behavior");
        // Only modes 1 to 4 are ever picked to jump the queue.
        if (num(t, "qJumping") == 1) {
            EXPECT_TRUE(mode >= 1 && mode <= 4) << key;
        }
    }
    // Equality asks for coverage: each accepted mode must be used by at least one type, so
    // removing the last type of a mode fails here.
    EXPECT_EQ(modes, (std::set<int>{0, 1, 2, 4, 5}));
    EXPECT_EQ(badIcons, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(flags, (std::set<std::string>{"initBad", "qJumping", "rush", "leave", "behavior"}));
}

TEST_F(ContentBundleTest, QuizSouvenirsUsersAndRanksAreComplete)
{
    const auto& quiz = bundle.section("quiz");
    ASSERT_GE(quiz.order.size(), 20u);
    for (const std::string& key : quiz.order) {
        const Entry& q = quiz.entries.at(key);
        EXPECT_EQ(get(q, "quizID"), key);
        // The answer is a number from 1 to 4, matching option1 to option4; a missing answerID
        // reads as 0 and is rejected.
        const int answer = num(q, "answerID");
        EXPECT_TRUE(answer >= 1 && answer <= 4) << key;
        for (const char* name : {"title", "title_en", "option1", "option2", "option3", "option4",
                                 "option1_en", "option2_en", "option3_en", "option4_en", "desc", "desc_en"})
            EXPECT_FALSE(get(q, name).empty()) << "quiz " << key << " " << name;
    }

    const auto& items = bundle.section("item");
    ASSERT_GE(items.order.size(), 10u);
    // Lies below any valid price, so a first item that needs 0 passes. After that needCoin must
    // rise strictly in the section's order, which rules out two items with the same threshold.
    int lastNeed = -1;
    for (const std::string& key : items.order) {
        const Entry& v = items.entries.at(key);
        EXPECT_EQ(get(v, "itemID"), key);
        for (const char* name : {"name", "name_en", "desc", "desc_en", "dyk_title", "dyk_title_en",
                                 "dyk_content", "dyk_content_en", "png", "png_small"})
            EXPECT_FALSE(get(v, name).empty()) << "item " << key << " " << name;
        EXPECT_GT(num(v, "needCoin"), lastNeed) << key;
        lastNeed = num(v, "needCoin");
        // Three emblems per stage is the most a player can hold: 30 stages give 90, so an item
        // that needs 91 would stay shut.
        EXPECT_LE(lastNeed, static_cast<int>(stations().order.size()) * 3)
            << "item " << key << " can never open";
    }

    const auto& users = bundle.section("user");
    ASSERT_GE(users.order.size(), 3u);
    for (const std::string& key : users.order) {
        const Entry& u = users.entries.at(key);
        EXPECT_EQ(get(u, "userID"), key);
        EXPECT_FALSE(get(u, "name").empty());
        EXPECT_TRUE(isWholeNumber(get(u, "emblem")) && isWholeNumber(get(u, "coin"))) << key;
    }

    int lastThreshold = -1;
    // The setting is a list of name_threshold pairs: "a_0,b_20" gives thresholds 0 and 20, which
    // must rise strictly. An empty setting would skip the loop, but the stage key test already
    // demands text here.
    for (const std::string& piece : split(bundle.setting("STAFF_RANK_EMBLEM"), ',')) {
        const auto parts = split(piece, '_');
        ASSERT_EQ(parts.size(), 2u) << piece;
        EXPECT_TRUE(isStem(parts[0])) << piece;
        EXPECT_GT(std::atoi(parts[1].c_str()), lastThreshold) << piece;
        lastThreshold = std::atoi(parts[1].c_str());
    }
}

TEST_F(ContentBundleTest, DataDrivenNamesAreWellFormed)
{
    const auto names = bundle.dataDrivenNames();
    std::size_t frames = 0, files = 0, atlases = 0;
    for (const auto& n : names) {
        // A percent sign left in a name would mean that a format placeholder was never filled in.
        EXPECT_EQ(n.name.find('%'), std::string::npos) << n.origin;
        // Catches a name whose last part was empty, so that the extension follows the underscore
        // directly.
        EXPECT_EQ(n.name.find("_.png"), std::string::npos) << n.name << " from " << n.origin;
        // Position 0 means that nothing stands before the dot. A name without a dot passes,
        // because find then returns npos.
        EXPECT_NE(n.name.find('.'), 0u) << n.name << " from " << n.origin;
        switch (n.kind) {
            case ContentBundle::DataName::Kind::Frame:
                ++frames;
                break;
            case ContentBundle::DataName::Kind::PictureFile:
                ++files;
                break;
            case ContentBundle::DataName::Kind::Atlas:
                ++atlases;
                break;
        }
    }
    // 30 walls, one view and top text per stage that asks for its own, plus the shared ones.
    EXPECT_GE(files, 30u + 3u);
    EXPECT_GE(atlases, 2u);
    EXPECT_GT(frames, 200u);
    // Compares the full name, including any folder and the extension, and ignores the kind, so it
    // does not show which kind a name was listed under.
    const auto has = [&](const std::string& name) {
        return std::any_of(names.begin(), names.end(), [&](const auto& n) { return n.name == name; });
    };
    EXPECT_TRUE(has("trainstatus5a.png"));
    EXPECT_TRUE(has("small_train_03c.png"));
    EXPECT_TRUE(has("platform/view0.png"));
    EXPECT_TRUE(has("platform/toptext0.png"));
    EXPECT_TRUE(has("txt_no1.png"));
    EXPECT_TRUE(has("txt_jobtitle_rookie_zh.png"));
}

TEST_F(ContentBundleTest, TheEnginesReaderSeesTheSameBundle)
{
    std::ifstream in(std::string(DWELL_SOURCE_DIR) + "/content/bundle/globalsetting.plist", std::ios::binary);
    // Reads the file to its end byte for byte; the empty braces stand for the end-of-stream
    // iterator.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // A pool of the test's own, so the objects read are freed when it ends.
    engine::AutoreleasePool pool;
    // The same file goes through the engine's own reader here, while the fixture loaded it through
    // ContentBundle, so a difference between the two shows up in the counts below.
    engine::Dictionary* root = engine::PropertyList::createDictionaryFromData(text, "globalsetting.plist");
    ASSERT_NE(root, nullptr);
    for (const char* name : {"station", "passenger", "quiz", "item", "user"}) {
        const auto* section = root->objectForKey<engine::Dictionary>(name);
        ASSERT_NE(section, nullptr) << name;
        EXPECT_EQ(section->count(), bundle.section(name).order.size()) << name;
    }
    const auto* setting = root->objectForKey<engine::Dictionary>("setting");
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->count(), bundle.settings().size());
    // The chained call is sound because the loop above has already asserted that "station" is
    // present; only the inner lookup still needs its check.
    const auto* stage27 =
        root->objectForKey<engine::Dictionary>("station")->objectForKey<engine::Dictionary>("27");
    ASSERT_NE(stage27, nullptr);
    // Matching counts say nothing about contents, so one nested value is read all the way down to
    // an integer.
    EXPECT_EQ(stage27->valueForKey("trainID")->intValue(), 5);
}

}  // namespace
