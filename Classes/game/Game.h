// Game: the model of one game, one stage played from the first train to the
// last, or (free mode) the crowd walking across the main menu. It holds the
// stage's tuning values, the passengers and staff (retained by its two sets;
// the node tree owns them), the queues at the doors, the train cycle and the
// counters the result is made from. The game screen owns the model and is
// borrowed by it through GameView; the stage record is borrowed. Public is
// only the state of the game the actors and the screen change as the rules
// say (and the tests set); the actor sets, the layout, the stage and its
// tuning are read through const accessors, and what only the model's rules
// use (the timers of the current train, the misbehaviour tuning) is private.
//
// Sources by duty: Game.cpp set-up and clean-up, GameClock.cpp the clock of a
// frame, GameUpdate.cpp the step and the end of a game, GameDoor.cpp trains
// and doors, GameQueue.cpp queue and boarding positions.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {
class Array;
class Dictionary;
class Node;
class OrderedSet;
}  // namespace engine

class Actor;
class GameView;
class LineData;
class Passenger;
class Staff;

class Game : public engine::Ref {
public:
    static constexpr int maxCars = 4;
    static constexpr int queueCount = 4 * maxCars;
    static constexpr int typeSlots = 30;
    // Train states.
    static constexpr int trainWaitingForTrain = 0;
    static constexpr int trainComingIn = 1;
    static constexpr int trainDoorsOpen = 2;
    static constexpr int trainDepartureAnnounced = 3;
    static constexpr int trainStaffBlocking = 4;
    static constexpr int trainDoorsClosing = 5;
    static constexpr int trainDoorsClosed = 6;
    static constexpr int trainGameOver = 88;
    // The point that tells a passenger to board now.
    static constexpr float boardNow = -999;

    static Game* create();
    bool init() { return true; }
    ~Game() override;

    // Game set-up for the screen's stage; true.
    bool init(GameView* screen, LineData* line);
    // The first passengers and the gate keepers; after the screen has built
    // its doors and layers.
    void initPassenger();
    // Free mode for the main menu: a crowd of five walkers on `scene`; true.
    bool init(engine::Node* scene);
    void addPassengerFreeMode();

    // One frame of a game on its screen, the same for every screen: the clock
    // advances by dt, the train is called in, the alighting waves come, the
    // time-out ends the game, the close-door alert is asked for, then the step.
    void runClock(float dt);
    // One step, after the clock has been set; dt is not used.
    void updateGame(float dt);
    void nextTrain();
    void openDoors();
    void closeDoors();
    void checkDoor();
    void staffBlockDoor();
    void genRushPassenger();
    // Call-back of announcement sequences: `data` is the sound name (a String).
    void playSound(engine::Node* node, engine::Ref* data);
    void adjustSatisfaction(int delta);
    void pickLittering();
    void quitGame();

    int getNearlyQueueNo(engine::Vec2 point) const;
    engine::Vec2 getQueuePosition(int queueNo, Actor* actor);
    engine::Vec2 getTrainPosition(int queueNo, Actor* actor);
    void removeFromQueue(int queueNo, Actor* actor);

    // In a doorway and keeping the doors from closing.
    static bool isBlocking(const Passenger* passenger);
    // Forgets the actor everywhere: its set, every queue, every doorway and
    // every staff target. Actor::remove calls it.
    void removeActor(Actor* actor);
    // The x of door 2 * car + door; 0 without a screen.
    float doorX(int doorIndex) const;
    // floor(carried * 100 / requirePassenger), 0 when nothing is required.
    int percent() const;
    // A train is at the platform with its doors in use (states 2 to 5).
    bool isTrainAtPlatform() const;
    // Index of the first running sum above a draw in [0, last sum); 0 when
    // none is, -1 for an empty list.
    static int pickWeighted(const std::vector<int>& runningSums);
    // Fills names and running sums from "name:weight,name:weight".
    static void parseWeightedList(const std::string& text, std::vector<std::string>& names,
                                  std::vector<int>& runningSums);

    // The actor sets (whose members the screen and the tests add and remove),
    // the layout, the stage, its tuning and its type lists: the model alone
    // sets them, at set-up.
    engine::OrderedSet* getPassengers() const { return passengers; }
    engine::OrderedSet* getStaffMembers() const { return staffMembers; }
    GameView* getScreen() const { return screen; }
    engine::Size getLayoutSize() const { return layoutSize; }
    float getScale() const { return scale; }
    int getCarCount() const { return carCount; }
    int getTrainComing() const { return trainComing; }
    int getTrainWaiting() const { return trainWaiting; }
    int getDirection() const { return direction; }
    bool isTerminalStation() const { return isTerminal; }
    int getStationId() const { return stationId; }
    int getLineId() const { return lineId; }
    int getRewardCoins() const { return rewardCoins; }
    int getDoorClosingDelay() const { return doorClosingDelay; }
    LineData* getLine() const { return line; }
    const std::vector<std::string>& getLitterTypes() const { return litterTypes; }
    const std::vector<int>& getLitterWeights() const { return litterWeights; }
    int getLitteringPercentage() const { return litteringPercentage; }
    int getTrainId() const { return trainId; }
    const std::string& getAssistColour() const { return assistColour; }
    int getRequirePassenger() const { return requirePassenger; }
    engine::Dictionary* getSettings() const { return settings; }
    engine::Dictionary* getStationSettings() const { return stationSettings; }
    float getRushTime() const { return rushTime; }
    int getTotalRound() const { return totalRound; }
    int getTrainSpeed() const { return trainSpeed; }
    engine::Array* getStaffList() const { return staffList; }
    const std::vector<std::string>& getAlightTypes() const { return alightTypes; }
    int getGameTimeout() const { return gameTimeout; }
    int getDoorClosingAlert() const { return doorClosingAlert; }
    const std::vector<std::string>& getAllTypes() const { return allTypes; }
    const std::vector<std::string>& getRushTypes() const { return rushTypes; }
    const std::vector<std::string>& getCalmTypes() const { return calmTypes; }
    const std::vector<std::string>& getNormalTypes() const { return normalTypes; }
    const std::vector<std::string>& getCalmNormalTypes() const { return calmNormalTypes; }
    const std::vector<int>& getAllWeights() const { return allWeights; }
    const std::vector<int>& getCalmWeights() const { return calmWeights; }
    const std::vector<int>& getNormalWeights() const { return normalWeights; }
    const std::vector<int>& getCalmNormalWeights() const { return calmNormalWeights; }

    // The state of the game the actors, the screen and the tests share: the
    // actors and the screen change it as the rules say (a passenger takes a
    // doorway, a gate keeper guards a door, the close-door press starts the
    // departure), and a test sets it to stand a game where it wants one.
    float cycleTime = 0;
    int doorCapacity = 0;
    int activeStaffCount = 0;
    int carried = 0;
    int trainIndex = 0;
    float satisfaction = 0;
    float totalDelay = 0;
    int trainState = 0;
    Passenger* doorway[maxCars][2] = {};  // borrowed; cleared when the passenger goes
    int doorLoad[maxCars][2] = {};
    int alightingCount[maxCars][2] = {};
    int doorGuard[maxCars][2] = {};
    int emblems = 0;
    int carriedByType[typeSlots] = {};
    float runningTime = 0;
    float cycleStart = 0;
    engine::Array* queues[queueCount] = {};  // retained; index 0 is the head
    // The cycle times of the next spawn and satisfaction ticks (a benchmark
    // brings them forward to measure the ticks).
    float nextSpawnTime = 0;
    float nextSatisfactionTime = 0;

private:
    // In their order; what the accessors above do not show only the model's
    // rules use (where the actors go, the misbehaviour tuning, the timers and
    // counts of the current train).
    engine::OrderedSet* passengers = nullptr;    // retained; Passenger members
    engine::OrderedSet* staffMembers = nullptr;  // retained; Staff members
    engine::Node* layer = nullptr;  // borrowed: the screen, or the main menu scene
    GameView* screen = nullptr;     // borrowed; null in free mode
    engine::Size layoutSize;
    float scale = 0;
    int announcementId = 0;
    int carCount = 0;
    int trainComing = 0;
    int trainWaiting = 0;
    std::vector<std::string> litterTypes;
    std::vector<int> litterWeights;
    int litteringPercentage = 0;
    int trainId = 0;
    int direction = 0;
    bool isTerminal = false;
    int stationId = 0;
    int lineId = 0;
    std::string assistColour;
    int requirePassenger = 0;
    int rewardCoins = 0;
    engine::Dictionary* settings = nullptr;         // retained
    engine::Dictionary* stationSettings = nullptr;  // retained
    float rushTime = 0;
    float staffTime = 0;
    int doorClosingDelay = 0;
    int totalRound = 0;
    int trainSpeed = 0;
    engine::Array* staffList = nullptr;       // retained; StaffData
    engine::Array* gateKeeperList = nullptr;  // retained; StaffData
    int numberOfOut = 0;
    int wavesMade = 0;
    std::vector<std::string> alightTypes;
    int gameTimeout = 0;
    int doorClosingAlert = 0;
    LineData* line = nullptr;  // borrowed
    bool rushSpawned = false;
    int badPeak[maxCars] = {};
    int initBadCount[maxCars] = {};
    int numberOfBad = 0;
    int numberOfInitBad = 0;
    int numberOfMode5 = 0;
    int badProbability = 0;
    int badInterval = 0;
    int maxPassenger = 0;
    float deductSatisfaction = 0;
    std::vector<std::string> allTypes, rushTypes, calmTypes, normalTypes, calmNormalTypes;
    std::vector<int> allWeights, calmWeights, normalWeights, calmNormalWeights;
    bool arrivalChimeStarted = false;
    bool arrivalAnnounced = false;
    int upgradeCapacity = 0;
    int upgradeSatisfaction = 0;

    void createContainers();
    void readTuning();
    void buildTypeLists();
    // The type's entry of the bundle's "passenger" section, or null.
    engine::Dictionary* passengerType(const std::string& name) const;
    // Makes, adds and sets up a passenger; null when it cannot be made.
    Passenger* addPassenger(engine::Vec2 point, const std::string& type, bool allowBad, engine::Node* parent,
                            int mode);
    void addGateKeeper(int car, int door);
    void spawnTick();
    void satisfactionTick();
    void recount();
    void endGame();
    void startNextCycle();
    void startArrivalSounds();
    int clampCar(int car) const;
    int clampQueue(int queueNo) const;

    // Per-step counts of the recount, used by the spawn tick.
    int present[maxCars] = {};
    int misbehaving[maxCars] = {};
    int badOfType[maxCars][typeSlots] = {};
    int mode5Count = 0;
};
