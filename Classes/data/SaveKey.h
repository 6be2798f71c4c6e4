// SaveKey: the name of every value the system keeps in the save store. A
// "%d" is a decimal id: `stationId` and `lineId` of the catalogue, or
// `passengerId`. Integers go through the store's integer getter and setter,
// texts through SaveStore::getSaveData and setSaveData.
#pragma once

#include <string>

struct SaveKey {
    static constexpr const char* marker = "x";                             // integer 1 once flushed
    static constexpr const char* playerMoney = "player_money";             // integer >= 0
    static constexpr const char* lineEmblem = "lineEmblem_%d";             // stationId; 0 to 3
    static constexpr const char* lineTime = "lineTime_%d";                 // stationId; best delay
    static constexpr const char* lineClear = "lineClear_%d";               // stationId; text "1"
    static constexpr const char* upgradeCapacity = "upgradeCapacity_%d";   // stationId; 1
    static constexpr const char* upgradeSatisfaction = "upgradeSatisfaction_%d";  // stationId; 1
    static constexpr const char* staffLevel = "staffLevel_%d_%d";          // stationId, slot 1-6; 1 to 4
    static constexpr const char* gateKeeperUnlock = "gateKeeperUnlock_%d_%d";  // stationId, slot 1-8; 1
    static constexpr const char* passengerTakeTime = "passengerTakeTime_%d";   // passengerId; count
    static constexpr const char* passengerBadNotice = "passengerBadNotice%d_%d";  // passengerId, lineId; 0/1
    static constexpr const char* firstRun = "firstRun";                    // text "1"
    static constexpr const char* settingLang = "setting_lang";             // "0" English, "1" Chinese
    static constexpr const char* settingMusic = "setting_music";           // "0" off
    static constexpr const char* settingSound = "setting_sound";           // "0" off
    static constexpr const char* userName = "UserName";
    static constexpr const char* fbName = "fbName_me";
    static constexpr const char* fbId = "fbID_me";
    static constexpr const char* userId = "userID";
    static constexpr const char* hasSetting = "hasSetting.txt";            // text "1"
    static constexpr const char* lastCheckVersion = "lastCheckVersion";    // decimal day number
    static constexpr const char* souvenirOpen = "souvenirOpen_%d";         // itemId; 1 once opened

    // The key with its ids filled in: format(lineEmblem, 3) is "lineEmblem_3".
    static std::string format(const char* key, int first);
    static std::string format(const char* key, int first, int second);
};
