// DataManager: the catalogue of game data for the whole run. Built on first
// use from the settings bundle and the save store; owns the route list, every
// StationData and every LineData (never freed while the run lasts). The
// lists it returns are new and autoreleased, as `create` makes them: a caller
// that keeps one retains it. Also the save store's front: progress texts, the money,
// and flushSaveData with its digest check. Main thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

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
    // and setCoin and setMoney add their argument (docs/names.md).
    int getCoin() const { return emblemTotal; }
    void setCoin(int delta) { emblemTotal += delta; }
    // The player's money.
    int getMoney();
    void setMoney(int delta);

    std::string getSaveData(const std::string& key);
    void setSaveData(const std::string& key, const std::string& text);
    // Checks the store file against the digest of the last flush (a mismatch
    // wipes money and emblems), then flushes the store and writes the new
    // digest to "save.txt". Only a data directory with neither file skips the
    // check; when either is there but unreadable, nothing is checked, reset
    // or saved for the rest of the run (one log line).
    void flushSaveData();

    // JSON text to dictionaries, arrays and strings (every leaf a string);
    // text that is not JSON, or nests deeper than the engine's nesting limit,
    // gives an empty dictionary. Autoreleased.
    engine::Dictionary* getJsonDataFromString(const std::string& text);
    engine::Dictionary* getJsonDataWithString(const char* text);
    // Also kept (retained) as the last JSON result until the next call.
    engine::Dictionary* getJsonData(const nlohmann::ordered_json& node);
    void parseJSON(const nlohmann::ordered_json* node, engine::Ref* container, bool isArray);

    void parseStation(engine::Dictionary* section);
    engine::Array* parsePassenger(engine::Dictionary* section);

    // The save digest of a store file's text.
    static std::string saveDigest(const std::string& storeText);

    engine::Array* stationList = nullptr;    // of StationData, retained
    int emblemTotal = 0;
    int money = 0;

private:
    DataManager() = default;
    ~DataManager() override;
    void resetAfterTamper();

    // The conversion one level down; deeper than the nesting limit is left out.
    void parseJSON(const nlohmann::ordered_json* node, engine::Ref* container, bool isArray, int depth);

    engine::Dictionary* _lastJson = nullptr;  // retained
    bool _isMoneyLoaded = false;
};
