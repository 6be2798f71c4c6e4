#include "data/SaveStore.h"

#include <unistd.h>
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
    const std::string storeText = FileOperation::readFile(storeName, storeError);
    const std::string stored = FileOperation::readFile("save.txt", digestError);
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
        // A flush cut short after the store was replaced but before its digest
        // was: the pending digest proves the store is the one that flush wrote.
        const std::string pending = FileOperation::readFile(pendingDigestName);
        if (!stored.empty() && stored == computed) {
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

    const auto entries = store()->entries();
    const std::string pending = saveDigest(engine::UserDefaults::format({entries.begin(), entries.end()}));
    FileOperation::saveFile(pendingDigestName, pending.data(), pending.size());
    // Without a new store on disk the digest of the last one still holds.
    if (!store()->flush()) return;
    const std::string digest = saveDigest(FileOperation::readFile(storeName));
    if (FileOperation::saveFile("save.txt", digest.data(), digest.size())) {
        // Emptied rather than removed: removing and re-creating the file on
        // every save costs the file system a journal commit each time. Losing
        // this step in a crash is harmless: the digest still only vouches for
        // the store this flush wrote.
        const std::string pendingPath = FileOperation::getFilePath() + pendingDigestName;
        if (::truncate(pendingPath.c_str(), 0) != 0 && errno != ENOENT)
            engine::log("SaveStore: cannot empty %s: %s", pendingPath.c_str(), std::strerror(errno));
    }
}
