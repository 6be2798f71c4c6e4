// Game set-up: the tuning values of a stage, the first passengers and the gate
// keepers, the main menu's free-mode crowd, and the clean-up.
#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Array.h"
#include "base/Create.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/OrderedSet.h"
#include "base/String.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/LineData.h"
#include "data/StaffData.h"
#include "data/Utils.h"
#include "game/GameView.h"
#include "game/Passenger.h"
#include "game/Staff.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace {

// Bundle numbers beyond this are nonsense for any stage; bounding them keeps
// every sum and product of the step inside an int.
constexpr double valueLimit = 1000000;

int boundedInt(const engine::String* text)
{
    return static_cast<int>(std::clamp<double>(text->intValue(), -valueLimit, valueLimit));
}

float boundedFloat(const engine::String* text)
{
    const double value = text->doubleValue();
    // NaN would pass through the clamp unchanged, and casting it to int, as readTuning does for
    // upgradeSatisfaction, is undefined. Infinity also becomes 0 here, not the limit.
    if (!std::isfinite(value)) return 0;
    return static_cast<float>(std::clamp(value, -valueLimit, valueLimit));
}

// A null list or a null slot counts as locked, so a game without a stage counts no active staff
// and gets no gate keepers.
bool isLockedSlot(engine::Array* list, std::size_t position)
{
    StaffData* slot = list ? list->objectAtIndex<StaffData>(position) : nullptr;
    return !slot || slot->locked;
}

}  // namespace

Game* Game::create() { return engine::createObject<Game>(); }

Game::~Game()
{
    engine::log("release game");
    // One walk over a snapshot: removing an actor changes the sets.
    std::vector<engine::Ref*> actors;
    if (passengers) actors = passengers->toVector();
    if (staffMembers) {
        const std::vector<engine::Ref*> staff = staffMembers->toVector();
        actors.insert(actors.end(), staff.begin(), staff.end());
    }
    // All are retained before the first removal, so each pointer in the snapshot stays valid until
    // its own turn, even if removing one actor lets go of another.
    for (engine::Ref* actor : actors) actor->retain();
    for (engine::Ref* actor : actors) {
        static_cast<Actor*>(actor)->remove();
        actor->release();
    }
    // The containers go only after the loop, because each remove() comes back through removeActor,
    // which still searches the queues and both sets.
    engine::releaseAndClear(staffList);
    engine::releaseAndClear(gateKeeperList);
    engine::releaseAndClear(passengers);
    engine::releaseAndClear(staffMembers);
    engine::releaseAndClear(settings);
    engine::releaseAndClear(stationSettings);
    for (engine::Array*& queue : queues) engine::releaseAndClear(queue);
}

// Fills only members that are still null, so a second call keeps existing contents. It must run
// before the first addPassenger or addGateKeeper, which use the sets without a null check.
void Game::createContainers()
{
    if (!passengers) passengers = engine::retained(engine::OrderedSet::create());
    if (!staffMembers) staffMembers = engine::retained(engine::OrderedSet::create());
    for (engine::Array*& queue : queues) {
        if (!queue) queue = engine::retained(engine::Array::create());
    }
}

engine::Dictionary* Game::passengerType(const std::string& name) const
{
    engine::Dictionary* types = settings ? settings->objectForKey<engine::Dictionary>("passenger") : nullptr;
    return types ? types->objectForKey<engine::Dictionary>(name) : nullptr;
}

bool Game::init(GameView* view, LineData* stage)
{
    screen = view;
    layer = dynamic_cast<engine::Node*>(view);
    layoutSize = view ? view->getLayoutSize() : engine::Director::getInstance()->getWindowSize();
    // Layout numbers are written for a height of 1536, so a window 768 high gives a scale of 0.5.
    scale = view ? view->getScale() : layoutSize.height / 1536;
    line = stage;
    stationId = stage ? stage->stationId : 0;
    lineId = stage ? stage->lineId : 0;

    if (stage) {
        staffList = engine::retained(DataManager::getInstance()->getStaffList(stage));
        gateKeeperList = engine::retained(DataManager::getInstance()->getGateKeeperList(stage));
    }
    activeStaffCount = 0;
    // Counts the unlocked slots at positions 1 to 5; position 0 is left out of the count.
    for (std::size_t position = 1; position <= 5; ++position) {
        if (!isLockedSlot(staffList, position)) ++activeStaffCount;
    }

    assistColour = std::string(1, 'b');
    settings = engine::retained(GlobalSetting::globalSetting());
    engine::Dictionary* stations = settings ? settings->objectForKey<engine::Dictionary>("station") : nullptr;
    stationSettings = stations ? stations->objectForKey<engine::Dictionary>(std::to_string(stationId)) : nullptr;
    if (!stationSettings) {
        engine::log("Game: no station entry %d in the settings bundle", stationId);
        stationSettings = engine::Dictionary::create();
    }
    // One retain serves both cases, the entry found in the bundle and the empty dictionary made in
    // its place; the destructor releases it once.
    stationSettings->retain();
    // readTuning uses settings without a null check, so an empty dictionary has to stand in for a
    // missing bundle before it runs.
    if (!settings) settings = engine::retained(engine::Dictionary::create());
    readTuning();
    buildTypeLists();

    carried = 0;
    satisfaction = 100;
    totalDelay = 0;
    wavesMade = 0;
    trainIndex = 0;
    emblems = 0;
    rewardCoins = 0;
    cycleStart = cycleTime = runningTime = 0;
    trainState = trainWaitingForTrain;
    nextSpawnTime = 0;
    rushSpawned = arrivalChimeStarted = arrivalAnnounced = false;
    createContainers();
    return true;
}

// Needs `line`, settings and stationSettings already set. Numbers come from two places: the
// bundle's general "setting" section and the stage's own station entry.
void Game::readTuning()
{
    engine::Dictionary* general = settings->objectForKey<engine::Dictionary>("setting");
    if (!general) general = engine::Dictionary::create();
    auto generalInt = [&](const char* key) { return boundedInt(general->valueForKey(key)); };
    auto stationInt = [&](const char* key) { return boundedInt(stationSettings->valueForKey(key)); };
    auto stationFloat = [&](const char* key) { return boundedFloat(stationSettings->valueForKey(key)); };

    staffTime = boundedFloat(general->valueForKey("STAFFTIME"));
    trainSpeed = generalInt("TRAINSPEED");
    requirePassenger = stationInt("requirePassenger");
    upgradeCapacity = stationInt("upgradeCapacity");
    upgradeSatisfaction = static_cast<int>(stationFloat("upgradeSatisfaction"));
    trainComing = stationInt("TRAINCOMING");
    trainWaiting = stationInt("TRAINWAITING");
    rushTime = stationFloat("RUSHTIME");
    const int trainCapacity = stationInt("TRAINCAPACITY");
    // An upgraded stage takes upgradeCapacity as a percentage of the plain capacity, rounded down:
    // 20 at 150 gives 30, 15 at 110 gives 16.
    doorCapacity = line && line->capacityUpgraded
                       ? static_cast<int>(static_cast<std::int64_t>(trainCapacity) * upgradeCapacity / 100)
                       : trainCapacity;
    numberOfBad = stationInt("NUMBEROFBAD");
    numberOfInitBad = stationInt("NUMBEROFINITBAD");
    numberOfMode5 = stationInt("NUMBEROFMODE5");
    // Read raw here and bounded further down, once carCount is known: one car allows up to 99 / 2
    // = 49 waves, four cars 99 / 8 = 12.
    numberOfOut = stationInt("NUMBEROFOUT");
    badProbability = stationInt("BADPROBABILITY");
    badInterval = stationInt("BADINTERVAL");
    maxPassenger = stationInt("MAXPASSENGER");
    deductSatisfaction = stationFloat("deductSatisfaction");
    litteringPercentage = stationInt("LITTERINGPERCENTAGE");
    trainId = stationInt("trainID");
    // The screen and the per-car arrays hold four cars; a stage always has one.
    carCount = std::clamp(stationInt("numberOfPlatform"), 1, maxCars);
    // Each wave brings one passenger per door; more waves than the platform's
    // ceiling of 99 passengers could hold would only stall the screen.
    numberOfOut = std::clamp(numberOfOut, 0, 99 / (2 * carCount));
    totalRound = stationInt("TOTALROUND");
    // Ends as 1 or -1 and never 0: every value but 1 in the bundle means -1.
    direction = stationInt("direction") == 1 ? 1 : -1;
    isTerminal = stationInt("isTerminal") == 1;
    doorClosingAlert = generalInt("DOORCLOSINGALERT");
    gameTimeout = generalInt("GAMETIMEOUT");
    doorClosingDelay = generalInt("DOORCLOSINGDELAY");
}

// "1:30,2:50,3:20" gives the names 1, 2, 3 and the sums 30, 80, 100. Both vectors are appended to,
// not cleared, and grow together, so an index into one is valid in the other. An empty item still
// adds an entry, with an empty name and weight 0.
void Game::parseWeightedList(const std::string& text, std::vector<std::string>& names,
                             std::vector<int>& runningSums)
{
    std::int64_t sum = 0;
    for (const std::string& item : Utils::splitString(text, ',')) {
        const std::vector<std::string> parts = Utils::splitString(item, ':');
        const std::string name = parts.empty() ? std::string() : parts[0];
        const int weight = parts.size() > 1 ? engine::String::toInt(parts[1]) : 0;
        // Added in 64 bits and then held to the int range, so a long list of large weights stops
        // at the limit and does not wrap round.
        sum = std::clamp<std::int64_t>(sum + weight, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        names.push_back(name);
        runningSums.push_back(static_cast<int>(sum));
    }
}

int Game::pickWeighted(const std::vector<int>& runningSums)
{
    if (runningSums.empty()) return -1;
    // For sums 30, 80, 100 the draw is 0 to 99: 0 to 29 picks index 0, 30 to 79 index 1, 80 to 99
    // index 2. An entry of weight 0 repeats the sum before it and is passed over. When the last
    // sum is 0 the draw is 0, no sum exceeds it, and the final return gives 0.
    const int r = Utils::getRandom(0, runningSums.back() - 1);
    for (std::size_t i = 0; i < runningSums.size(); ++i) {
        if (runningSums[i] > r) return static_cast<int>(i);
    }
    return 0;
}

// Splits the stage's passenger types into sublists by the flags of each type's entry. The lists
// are appended to, so this is meant for a fresh model. Rush and alighting types get no weights,
// unlike the other lists.
void Game::buildTypeLists()
{
    parseWeightedList(stationSettings->valueForKey("LITTERINGPROBABILITY")->getText(), litterTypes, litterWeights);
    parseWeightedList(stationSettings->valueForKey("PASSENGERPROBABILITY")->getText(), allTypes, allWeights);
    int normalSum = 0, calmSum = 0, calmNormalSum = 0;
    for (std::size_t i = 0; i < allTypes.size(); ++i) {
        const std::string& name = allTypes[i];
        // Recovers the single weight from the running sums, 80 - 30 = 50 for the second type
        // above, because each sublist needs sums of its own. If the first of weights 30, 50, 20
        // has mode 5, the normal sums are 50 and 70.
        const int weight = allWeights[i] - (i > 0 ? allWeights[i - 1] : 0);
        engine::Dictionary* type = passengerType(name);
        if (!type) type = engine::Dictionary::create();
        const int typeMode = type->valueForKey("mode")->intValue();
        if (typeMode != 5) {
            normalTypes.push_back(name);
            normalWeights.push_back(normalSum += weight);
        }
        if (type->valueForKey("rush")->intValue() == 1) rushTypes.push_back(name);
        if (type->valueForKey("leave")->intValue() == 0 && typeMode != 5) alightTypes.push_back(name);
        if (type->valueForKey("initBad")->intValue() == 0) {
            calmTypes.push_back(name);
            calmWeights.push_back(calmSum += weight);
            if (typeMode != 5) {
                calmNormalTypes.push_back(name);
                calmNormalWeights.push_back(calmNormalSum += weight);
            }
        }
    }
}

Passenger* Game::addPassenger(engine::Vec2 point, const std::string& type, bool allowBad, engine::Node* parent,
                              int mode)
{
    Passenger* passenger = Passenger::spriteWithPosition(point, type, this, allowBad);
    if (!passenger) return nullptr;
    if (parent) parent->addChild(passenger);
    // In the set before it starts moving, so that whatever its first step
    // does to it, the model knows it.
    passengers->addObject(passenger);
    // A negative mode leaves the choice to the setup() that takes no argument; 0 and above is
    // passed on as given.
    if (mode >= 0)
        passenger->setup(mode);
    else
        passenger->setup();
    return passenger;
}

void Game::initPassenger()
{
    engine::log("init passenger %d", carCount);
    engine::Node* platform = screen ? screen->getPlatformLayer() : layer;
    const float W = layoutSize.width, H = layoutSize.height;
    int mode5Made = 0;
    for (int car = 0; car < carCount; ++car) {
        for (int i = 0; i < 3; ++i) {
            // Draws come from all types until numberOfMode5 assist passengers exist, then from the
            // normal types alone, which caps them across all cars together. The names and the sums
            // must switch together, since the picked index is used in both.
            const bool isAnyType = mode5Made < numberOfMode5;
            const std::vector<std::string>& types = isAnyType ? allTypes : normalTypes;
            const int picked = pickWeighted(isAnyType ? allWeights : normalWeights);
            // An empty list gives -1; that passenger is skipped and the platform starts with fewer
            // than three per car.
            if (picked < 0) continue;
            float x = static_cast<float>(Utils::getRandom(static_cast<int>(100 * scale), static_cast<int>(W)));
            // A draw of exactly W would stand in the next car.
            x = std::min(x, W - 1) + static_cast<float>(car) * W;
            Passenger* passenger = addPassenger({x, H / 10}, types[static_cast<std::size_t>(picked)], false, platform, -1);
            if (passenger && passenger->mode == Passenger::modeAssist) ++mode5Made;
        }
    }
    const int keeperSlots = gateKeeperList ? static_cast<int>(gateKeeperList->count()) : 0;
    engine::log("init staff %d %d", carCount, keeperSlots);
    for (int car = 0; car < carCount; ++car) {
        // Slots run in pairs, 2 * car for door 0 and 2 * car + 1 for door 1, so car 1 uses slots 2
        // and 3. addGateKeeper passes the same number to the keeper's setup.
        if (!isLockedSlot(gateKeeperList, static_cast<std::size_t>(2 * car))) addGateKeeper(car, 0);
        if (!isLockedSlot(gateKeeperList, static_cast<std::size_t>(2 * car + 1))) addGateKeeper(car, 1);
    }
}

void Game::addGateKeeper(int car, int door)
{
    // The door offset scales with the layout, while each car is a full layout width: at scale 0.5
    // and width 1024, door 0 of car 1 is at 550 + 1024 = 1574.
    const float x = (door == 0 ? 1100 : 2000) * scale + static_cast<float>(car) * layoutSize.width;
    Staff* keeper = Staff::spriteWithPosition({x, 800 * scale}, "1", door == 0 ? "b" : "g", 0, 0);
    if (!keeper) return;
    engine::Node* platform = screen ? screen->getPlatformLayer() : layer;
    if (platform) platform->addChild(keeper);
    staffMembers->addObject(keeper);
    keeper->setup(false, nullptr, 2 * car + door);
}

// No stage is read here, so the tuning values keep their defaults from the class. The null screen
// makes doorX return 0, and stationSettings is an empty dictionary so that it is not null.
bool Game::init(engine::Node* scene)
{
    layer = scene;
    screen = nullptr;
    layoutSize = engine::Director::getInstance()->getWindowSize();
    scale = layoutSize.height / 1536;
    settings = engine::retained(GlobalSetting::globalSetting());
    if (!settings) settings = engine::retained(engine::Dictionary::create());
    stationSettings = engine::retained(engine::Dictionary::create());
    createContainers();
    announcementId = 0;
    const float W = layoutSize.width, H = layoutSize.height;
    for (int i = 0; i < 5; ++i) {
        const std::string type = std::to_string(Utils::getRandom(1, 21));
        const float x = static_cast<float>(Utils::getRandom(static_cast<int>(100 * scale), static_cast<int>(W)));
        const float y =
            static_cast<float>(Utils::getRandom(static_cast<int>(100 * scale), static_cast<int>(H / 10 * 6)));
        addPassenger({x, y}, type, false, layer, Passenger::modeFree);
    }
    return true;
}

void Game::addPassengerFreeMode()
{
    const float W = layoutSize.width, H = layoutSize.height;
    const std::string type = std::to_string(Utils::getRandom(1, 21));
    // An even draw between two starting points: just beyond the right edge, or 400 scaled units
    // from the left. At scale 1 and width 2048 these are 2148 and 400.
    const float x = static_cast<float>(
        static_cast<int>(Utils::getRandom(0, 1) == 1 ? W + 100 * scale : 400 * scale));
    const float y = static_cast<float>(Utils::getRandom(static_cast<int>(100 * scale), static_cast<int>(H / 10 * 6)));
    addPassenger({x, y}, type, false, layer, Passenger::modeFree);
}

void Game::removeActor(Actor* actor)
{
    if (!actor) return;
    // Held for the whole call, because a queue or set below may drop the last reference while the
    // pointer is still being compared and passed on.
    actor->retain();
    for (engine::Array* queue : queues) {
        if (queue) queue->removeObject(actor);
    }
    for (auto& car : doorway) {
        // Doorways and staff targets are borrowed pointers, so they must be cleared here or they
        // would dangle once the actor is freed.
        for (Passenger*& holder : car) {
            if (holder == actor) holder = nullptr;
        }
    }
    if (staffMembers) {
        for (engine::Ref* member : *staffMembers) {
            Staff* staff = static_cast<Staff*>(member);
            if (staff->target == actor) staff->target = nullptr;
        }
        // Done after the walk over the same set, since removing a member during the loop would
        // change what is being iterated.
        staffMembers->removeObject(actor);
    }
    if (passengers) passengers->removeObject(actor);
    actor->release();
}

// Free mode leaves carCount at 0; counting it as one keeps the upper bound from falling below the
// lower, which std::clamp does not allow.
int Game::clampCar(int car) const { return std::clamp(car, 0, std::max(carCount, 1) - 1); }

// Each car has four queues, so two cars allow 0 to 7.
int Game::clampQueue(int queueNo) const { return std::clamp(queueNo, 0, 4 * std::max(carCount, 1) - 1); }

float Game::doorX(int doorIndex) const { return screen ? screen->getDoorX(doorIndex) : 0; }

int Game::percent() const
{
    if (requirePassenger <= 0) return 0;
    // Worked out in double so that carried * 100 cannot overflow. 7 of 30 gives 23, and the result
    // is not capped: 33 of 30 gives 110.
    return static_cast<int>(std::floor(static_cast<double>(carried) * 100 / requirePassenger));
}

bool Game::isTrainAtPlatform() const
{
    // Relies on the numeric order of the state constants; a state added between doors open and
    // doors closing would count as at the platform too.
    return trainState >= trainDoorsOpen && trainState <= trainDoorsClosing;
}
