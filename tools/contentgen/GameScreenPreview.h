// GameScreenPreview: a review picture of the game screen of one stage, composed from the drawn
// frames and picture files with the game screen's own layout rules (placement, anchors, z-order,
// content scale), so that a size that does not fit shows before the screen is ever run. Written
// next to the contact sheets, never shipped. Borrows the frame surfaces; owns the picture files
// it loads from the asset folder.
#pragma once

#include "Bundle.h"

#include <cairo.h>

#include <map>
#include <string>

namespace contentgen {

class GameScreenPreview {
public:
    GameScreenPreview(const std::map<std::string, cairo_surface_t*>& frames, std::string assetDir);
    ~GameScreenPreview();
    GameScreenPreview(const GameScreenPreview&) = delete;
    GameScreenPreview& operator=(const GameScreenPreview&) = delete;

    // Writes the preview of `stage` (a bundle station record) for a window of the given size:
    // the first car with its doors shut, the last car with its doors open and passengers
    // boarding, and the whole platform with the train at rest. `lang` picks the "_zh" or "_en"
    // twin of text pictures. False (with a log line) when the file cannot be written; every frame
    // the screen asks for and the generator does not make is logged and drawn as a magenta box.
    bool write(const Json& stage, int windowWidth, int windowHeight, const std::string& lang,
               const std::string& path);
    int missingCount() const { return missing_; }

private:
    cairo_surface_t* picture(const std::string& name);

    const std::map<std::string, cairo_surface_t*>& frames_;
    std::string assetDir_;
    std::map<std::string, cairo_surface_t*> files_;
    int missing_ = 0;
};

}  // namespace contentgen
