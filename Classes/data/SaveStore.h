// SaveStore: the saved progress. Texts and integers live in the engine's
// user-defaults store, which owns them and writes "UserDefault.xml"; this
// adds the player's money and the flush with its tamper digest "save.txt".
// Stateless; main thread only. Integers are read and written through the
// engine store's own getter and setter (SaveKey names every key).
#pragma once

#include <string>

class SaveStore {
public:
    // The store's text for the key, or empty text.
    static std::string getSaveData(const std::string& key);
    // In memory until the next flushSaveData.
    static void setSaveData(const std::string& key, const std::string& text);

    // The player's money as saved ("player_money", 0 when absent).
    static int getMoney();
    // Adds `delta` (the system's name: it does not set the value), keeps the
    // money between 0 and INT_MAX and flushes; 0 neither writes nor flushes.
    static void setMoney(int delta);

    // Checks the store file against the digest of the last flush (a mismatch
    // wipes money and emblems, in the store and in the catalogue), then
    // flushes the store and writes the new digest to "save.txt". Only a data
    // directory with neither file skips the check; when either is there but
    // unreadable, nothing is checked, reset or saved for the rest of the run
    // (one log line).
    static void flushSaveData();

    // The save digest of a store file's text.
    static std::string saveDigest(const std::string& storeText);

private:
    static void resetAfterTamper();
};
