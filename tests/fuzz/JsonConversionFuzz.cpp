// Any bytes given to the JSON conversion (remote settings, ranking replies)
// become dictionaries or an empty one, never a crash or a run-out stack, and
// nothing converted nests deeper than the engine's limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/Array.h"
#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/LogCapture.h"
#include "base/NestingLimit.h"
#include "base/PropertyList.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"

namespace {

int depthOf(const engine::Ref* object)
{
    int deepest = 0;
    if (const auto* dictionary = dynamic_cast<const engine::Dictionary*>(object)) {
        for (const auto& [key, item] : *dictionary) deepest = std::max(deepest, depthOf(item) + 1);
    } else if (const auto* array = dynamic_cast<const engine::Array*>(object)) {
        for (const engine::Ref* item : *array) deepest = std::max(deepest, depthOf(item) + 1);
    }
    return deepest;
}

}  // namespace

// The catalogue needs a signed bundle: an empty one in a scratch asset dir.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dwell-json-fuzz";
    std::filesystem::create_directories(dir);
    engine::FileUtils::getInstance()->setSearchPaths({dir.string()});
    engine::FileUtils::getInstance()->setWritablePath((dir / "data").string());
    engine::AutoreleasePool pool;
    engine::PropertyList::writeToFile(engine::Dictionary::create(), (dir / "globalsetting.plist").string());
    std::ofstream(dir / "check-android.txt")
        << GlobalSetting::checkDigest(std::filesystem::file_size(dir / "globalsetting.plist"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::LogCapture quiet;
    engine::AutoreleasePool pool;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::Dictionary* converted = DataManager::getInstance()->getJsonDataFromString(text);
    if (!converted || depthOf(converted) > engine::maxNestingDepth + 1) std::abort();
    return 0;
}
