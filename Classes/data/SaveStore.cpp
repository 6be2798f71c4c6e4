#include "data/SaveStore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "base/Log.h"
#include "base/Md5.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/FileOperation.h"
#include "data/GameSettings.h"
#include "data/SaveKey.h"

namespace {

engine::UserDefaults* store()
{
    return engine::UserDefaults::getInstance();
}

// The digest of the store a flush is about to write, kept until "save.txt" holds it.
constexpr const char* pendingDigestName = "save.txt.next";

}  // namespace

std::string SaveStore::getSaveData(const std::string& key)
{
    return store()->getStringForKey(key, "");
}

void SaveStore::setSaveData(const std::string& key, const std::string& text)
{
    store()->setStringForKey(key, text);
}

int SaveStore::getMoney()
{
    return store()->getIntegerForKey(SaveKey::playerMoney, 0);
}

void SaveStore::setMoney(int delta)
{
    if (delta == 0) return;
    // Added to the saved balance, so a reward lands on what the player has.
    const long long sum = static_cast<long long>(getMoney()) + delta;
    store()->setIntegerForKey(SaveKey::playerMoney, static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
    flushSaveData();
}

std::string SaveStore::saveDigest(const std::string& storeText)
{
    std::string data = GameSettings::getString("salt") + storeText;
    const auto zero = data.find('\0');
    if (zero != std::string::npos) data.resize(zero);
    return engine::md5Hex(data);
}

void SaveStore::resetAfterTamper()
{
    // First, so that a catalogue built only now is built from the store as it was found.
    DataManager::getInstance()->resetEmblems();
    store()->setIntegerForKey(SaveKey::playerMoney, 0);
    for (int id = 0; id <= 99; ++id) {
        const std::string key = SaveKey::format(SaveKey::lineEmblem, id);
        if (store()->getIntegerForKey(key, 0) > 0) store()->setIntegerForKey(key, 0);
    }
}

void SaveStore::flushSaveData()
{
    const std::string storeName = engine::UserDefaults::fileName;
    // A store that could not be read stays untouched: no check against it,
    // no digest over it (the store has said so once).
    if (store()->isSavingDisabled()) return;
    int storeError = 0;
    int digestError = 0;
    std::string storeText;
    std::string stored;
    std::string pending;
    bool isWriting = false;
    store()->readFiles([&](bool isStillWriting) {
        isWriting = isStillWriting;
        storeText = FileOperation::readFile(storeName, storeError);
        stored = FileOperation::readFile("save.txt", digestError);
        if (storeError == 0 || digestError == 0) pending = FileOperation::readFile(pendingDigestName);
    });
    // A file that is there but cannot be read proves nothing either way: the
    // progress stays, and so does the digest, which a save would replace.
    const auto isUnreadable = [](int error) { return error != 0 && error != ENOENT; };
    if (isUnreadable(storeError) || isUnreadable(digestError)) {
        const bool isStore = isUnreadable(storeError);
        store()->disableSaving(
            "cannot read " + FileOperation::getFilePath() + (isStore ? storeName : "save.txt") + " (" +
            std::strerror(isStore ? storeError : digestError) + "); the progress is kept as it is");
        return;
    }
    // Only a data directory holding neither file is a first save: the store's
    // own text (its marker entry) is what an edit would change.
    if (storeError == 0 || digestError == 0) {
        const std::string computed = saveDigest(storeText);
        // A save cut short after the store was replaced but before its digest
        // was: the pending digest proves the store is the one that save wrote.
        // While the last save is still being written, the files predate it and
        // its check has judged them; what it writes replaces them, and an edit
        // made after it meets the next check (or the next run's).
        if (isWriting) {
            engine::log("xml content 1st %s %s (the last save is still being written)", computed.c_str(),
                        stored.c_str());
        } else if (!stored.empty() && stored == computed) {
            engine::log("xml content 1st %s %s", computed.c_str(), stored.c_str());
        } else if (!pending.empty() && pending == computed) {
            engine::log("xml content 1st %s %s (digest of an unfinished save)", computed.c_str(),
                        pending.c_str());
        } else {
            engine::log("xml reset ***** content 1st %s %s", computed.c_str(), stored.c_str());
            resetAfterTamper();
        }
    }
    store()->setIntegerForKey(SaveKey::marker, 1);

    // The pending digest first, then the store, then its digest, then the
    // pending one emptied: a save that stops at any point leaves a store that
    // one of the two digests vouches for. Emptied rather than removed:
    // removing and re-creating the file on every save costs the file system a
    // journal commit each time, and losing that step is harmless.
    const std::string directory = FileOperation::getFilePath();
    store()->flushInBackground([&](const std::string& text, engine::SnapshotWriter::Snapshot& before,
                                   engine::SnapshotWriter::Snapshot& after) {
        const std::string digest = saveDigest(text);
        for (const char* name : {pendingDigestName, "save.txt"})
            engine::log("saveFile, path = %s%s %d", directory.c_str(), name, static_cast<int>(digest.size()));
        // A pending digest that cannot be written costs only the cover of a
        // crash between the next two steps; the progress is still saved.
        before.push_back({directory + pendingDigestName, digest, false, false});
        after.push_back({directory + "save.txt", digest});
        after.push_back({directory + pendingDigestName, "", true});
    });
}
