// Generator: turns an expanded manifest into files: draws (or takes from the cache) every picture
// that an out-of-date output needs, packs the atlases, writes picture files and contact sheets.
// Incremental: each output's recipe hash is kept in "<out>/.contentgen-stamps" and an output whose
// hash is unchanged and whose files exist is left alone; drawn pictures are cached by hash.
// With contact sheets it also writes the game screen previews the manifest asks for.
#pragma once

#include "Manifest.h"

#include <cairo.h>

#include <map>
#include <string>

namespace contentgen {

struct GeneratorOptions {
    std::string outDir;
    std::string cacheDir;
    std::string contactDir;  // empty: no contact sheets
    int jobs = 2;
};

class Generator {
public:
    Generator(const Manifest& manifest, GeneratorOptions options);
    // Returns 0 when every output was written, 1 otherwise (each failure logged).
    int run();

private:
    void writePreviews(const std::map<const Item*, cairo_surface_t*>& surfaces) const;
    void pruneCache(const std::string& cacheDir) const;

    const Manifest& manifest_;
    GeneratorOptions options_;
};

}  // namespace contentgen
