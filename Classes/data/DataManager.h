// DataManager: the catalogue of the authored game data for the whole run:
// routes, stages, passenger types, quiz questions, souvenirs, ranking users
// and staff slots, read from the settings bundle with the progress the save
// store holds for them, and the emblem total. Owns the route list, every
// StationData and every LineData (never freed while the run lasts). Every
// other list it returns is new and autoreleased, as `create` makes them: a
// caller that keeps one retains it. Main thread only.
#pragma once

#include "base/Ref.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine

class LineData;
class StationData;

class DataManager : public engine::Ref {
public:
    static DataManager* getInstance();
    // Forgets the catalogue, so the next getInstance builds it again from the
    // bundle and the store as they are then (tests, the title screen's reset).
    static void destroyInstance();

    engine::Array* getStationList() const { return stationList; }
    StationData* getStationById(int lineId) const;
    // The stage of the same group with `stationId` one less, or null.
    LineData* getNextLine(const LineData* line) const;

    engine::Array* getPassengerList();
    engine::Array* parseQuiz();
    engine::Array* parseItem();
    engine::Array* parseRank();
    engine::Array* getStaffList(const LineData* line);
    engine::Array* getGateKeeperList(const LineData* line);

    // The emblem total. The names are the system's own: getCoin reads emblems,
    // and setCoin adds its argument (docs/names.md).
    int getCoin() const { return emblemTotal; }
    void setCoin(int delta) { emblemTotal += delta; }
    // The save store's answer to a tampered save: every stage's emblems and
    // the total back to 0 (the stages stay open as they were).
    void resetEmblems();

    void parseStation(engine::Dictionary* section);
    engine::Array* parsePassenger(engine::Dictionary* section);

    engine::Array* stationList = nullptr;  // of StationData, retained
    int emblemTotal = 0;

private:
    DataManager() = default;
    ~DataManager() override;
};
