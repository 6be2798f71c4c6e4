#include "data/GlobalSetting.h"

#include <cstdlib>

#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Md5.h"
#include "base/PropertyList.h"
#include "data/GameSettings.h"

namespace {
engine::Dictionary* bundle = nullptr;  // retained
}

std::string GlobalSetting::checkDigest(std::size_t bundleSize)
{
    return engine::md5Hex(GameSettings::getString("salt") + std::to_string(bundleSize));
}

engine::Dictionary* GlobalSetting::globalSetting()
{
    if (bundle && bundle->count() > 0) return bundle;
    engine::releaseAndClear(bundle);

    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename("globalsetting.plist");
    engine::Dictionary* loaded = path.empty() ? nullptr : engine::PropertyList::createDictionaryFromFile(path);
    // A bundle that is signed but unreadable leaves an empty one: readers see
    // every value as 0 or empty, as for a missing key.
    bundle = engine::retained(loaded ? loaded : engine::Dictionary::create());

    const std::size_t bundleSize = path.empty() ? 0 : files->getDataFromFile(path).size();
    const std::string computed = checkDigest(bundleSize);
    const std::string checkPath = files->fullPathForFilename("check-android.txt");
    const std::string check = files->getStringFromFile("check-android.txt").substr(0, 32);
    engine::log("xml content 1st %s - %s", computed.c_str(), check.c_str());
    if (check.empty() || check != computed) {
        engine::log("error ... invaild xml");
        // Most often a private backend's salt set without signing the bundle
        // for it: say which setting, which file and how to mend it, with
        // nothing but a shell, also where the assets belong to root (an
        // installed game). The salt itself stays out of the message.
        const std::string checkTarget = checkPath.empty()
                                            ? files->getSearchPaths().empty()
                                                  ? "check-android.txt"
                                                  : files->getSearchPaths().front() + "check-android.txt"
                                            : checkPath;
        engine::logNotice(
            "GlobalSetting: the check file %s does not sign %s with the salt in effect (the setting "
            "\"salt\": dwell.conf, DWELL_SALT or the built-in default); the game cannot start. Re-sign "
            "it for that salt, as the owner of the assets (root for an installed game), with SALT holding "
            "it: printf '%%s%%s' \"$SALT\" %zu | md5sum | cut -c1-32 > '%s'",
            checkPath.empty() ? "check-android.txt (missing)" : checkPath.c_str(),
            path.empty() ? "globalsetting.plist (missing)" : path.c_str(), bundleSize, checkTarget.c_str());
        // A bundle that fails its check is a failed start, whatever the platform reported before.
        std::exit(1);
    }
    return bundle;
}

void GlobalSetting::unload() { engine::releaseAndClear(bundle); }
