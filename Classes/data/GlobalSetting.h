// GlobalSetting: the settings bundle "globalsetting.plist", loaded once from
// the assets, checked against "check-android.txt" and shared: every caller
// gets the same dictionary (retained here for the run), so a change made by
// one is seen by all.
#pragma once

#include <cstddef>
#include <string>

namespace engine {
class Dictionary;
}

class GlobalSetting {
public:
    // Loads on the first call (and again while the kept dictionary is empty).
    // A bundle that fails its check ends the process with status 1.
    static engine::Dictionary* globalSetting();
    // Drops the kept dictionary, so the next call loads again (tests).
    static void unload();

    // The bundle's check text: the digest of the salt followed by the
    // bundle's size in decimal.
    static std::string checkDigest(std::size_t bundleSize);
};
