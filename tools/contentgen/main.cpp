// contentgen: draws the game's pictures from content/art/manifest and the settings bundle.
// Usage: contentgen --manifest FILE --out DIR --cache DIR [--bundle FILE] [--jobs N]
//                   [--contact-sheets DIR] [--icons DIR]
#include "Bundle.h"
#include "Drawings.h"
#include "Generator.h"
#include "IconSet.h"
#include "Manifest.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// Exit status 2 means a bad command line and 1 means that loading, the recipe check or the icon
// writing failed. Otherwise the generator's own status is returned.
int main(int argc, char** argv)
{
    std::string manifestPath, bundlePath, iconDir;
    contentgen::GeneratorOptions options;
    // hardware_concurrency may return 0 when the count is unknown, so at least one job is kept.
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Every flag takes a value, so this test comes before the name is looked at: an unknown
        // flag in last place is reported as lacking a value.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "contentgen: %s needs a value\n", flag.c_str());
            return 2;
        }
        std::string value = argv[++i];
        if (flag == "--manifest")
            manifestPath = value;
        else if (flag == "--bundle")
            bundlePath = value;
        else if (flag == "--out")
            options.outDir = value;
        else if (flag == "--cache")
            options.cacheDir = value;
        else if (flag == "--contact-sheets")
            options.contactDir = value;
        else if (flag == "--icons")
            iconDir = value;
        else if (flag == "--jobs")
            options.jobs = std::max(1, std::atoi(value.c_str()));
        else {
            std::fprintf(stderr, "contentgen: unknown flag %s\n", flag.c_str());
            return 2;
        }
    }
    if (manifestPath.empty() || options.outDir.empty() || options.cacheDir.empty()) {
        std::fprintf(stderr,
                     "usage: contentgen --manifest FILE --out DIR --cache DIR [--bundle FILE] "
                     "[--jobs N] [--contact-sheets DIR] [--icons DIR]\n");
        return 2;
    }
    contentgen::Bundle bundle;
    // Runs without --bundle too, with an empty path. The bundle must be loaded first because the
    // manifest is read against it.
    if (!bundle.load(bundlePath)) return 1;
    contentgen::Manifest manifest;
    if (!manifest.load(manifestPath, bundle) || !contentgen::checkRecipes(manifest)) return 1;
    const int status = contentgen::Generator(manifest, options).run();
    // Icons are written even when the run returned a nonzero status; a failure here replaces that
    // status with 1.
    if (!iconDir.empty() && !contentgen::IconSet::write(manifest, iconDir)) return 1;
    return status;
}
