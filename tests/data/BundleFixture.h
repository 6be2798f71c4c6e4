// A small settings bundle for one test: written as a property list into a
// fresh asset directory (inside the data directory) with its check file, put first in the search paths,
// with a fresh data directory; the bundle and the catalogue are loaded anew.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/PropertyList.h"
#include "base/String.h"
#include "base/TempDataDir.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"

// {"station": {"3": {"stationID": "3", ...}}}: sections of entries of texts.
struct BundleEntry {
    std::string key;
    std::vector<std::pair<std::string, std::string>> values;
};
struct BundleSection {
    std::string name;
    std::vector<BundleEntry> entries;
};

class BundleFixture {
public:
    explicit BundleFixture(const std::vector<BundleSection>& sections)
    {
        std::filesystem::create_directory(assets());
        _savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({assets()});
        engine::Dictionary* root = engine::Dictionary::create();
        for (const auto& section : sections) {
            engine::Dictionary* entries = engine::Dictionary::create();
            for (const auto& entry : section.entries) {
                engine::Dictionary* values = engine::Dictionary::create();
                for (const auto& [key, value] : entry.values) values->setObject(engine::String::create(value), key);
                entries->setObject(values, entry.key);
            }
            root->setObject(entries, section.name);
        }
        writeBundle(engine::PropertyList::toXml(root));
    }

    ~BundleFixture()
    {
        DataManager::destroyInstance();
        GlobalSetting::unload();
        engine::FileUtils::getInstance()->setSearchPaths(_savedSearchPaths);
    }
    BundleFixture(const BundleFixture&) = delete;
    BundleFixture& operator=(const BundleFixture&) = delete;

    // Replaces the bundle file, signing it unless told not to.
    void writeBundle(const std::string& text, bool isSigned = true)
    {
        std::ofstream(assets() + "globalsetting.plist", std::ios::binary) << text;
        if (isSigned) writeCheck(GlobalSetting::checkDigest(text.size()));
        DataManager::destroyInstance();
        GlobalSetting::unload();
    }
    void writeCheck(const std::string& text) const
    {
        std::ofstream(assets() + "check-android.txt", std::ios::binary) << text;
    }

    std::string assets() const { return _data.path() + "bundle/"; }
    const TempDataDir& data() const { return _data; }

private:
    engine::AutoreleasePool _pool;
    TempDataDir _data;
    std::vector<std::string> _savedSearchPaths;
};
