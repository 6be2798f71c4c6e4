// MenuScreenPreview: review pictures of the title screen, the main menu, the route map, a
// route's stage list, the customer service centre and a result board, composed from the drawn
// frames and picture files where those screens place them (anchors, the 768-pixel content scale,
// the menus' design unit of 1/320 of the height), so that the composition of the menu art can be
// judged before the screens run. Written next to the contact sheets, never shipped. Borrows the
// frame surfaces and the bundle; owns the picture files it loads.
#pragma once

#include "Bundle.h"

#include <cairo.h>

#include <map>
#include <string>

namespace contentgen {

class MenuScreenPreview {
public:
    MenuScreenPreview(const std::map<std::string, cairo_surface_t*>& frames, std::string assetDir,
                      const Bundle& bundle);
    ~MenuScreenPreview();
    MenuScreenPreview(const MenuScreenPreview&) = delete;
    MenuScreenPreview& operator=(const MenuScreenPreview&) = delete;

    // Writes "title", "menu", "station" (the map located on the first route), "line" (the first
    // route's stage list), "customer" or "result" (a game's result board) for a window of the given size;
    // `lang` picks the "_zh" or "_en" twins and the ticker text. False (with a log line) when the screen is
    // unknown or the file cannot be written; a picture the generator does not make is logged and drawn
    // magenta.
    bool write(const std::string& screen, int windowWidth, int windowHeight, const std::string& lang,
               const std::string& path);
    int missingCount() const { return missing_; }

private:
    cairo_surface_t* image(const std::string& name, const std::string& lang);
    // Draws the picture scaled to window units with its anchor at (x, y), y measured upward.
    void place(cairo_t* cr, const std::string& name, const std::string& lang, double anchorX, double anchorY,
               double x, double y, double scale = 1);
    // The picture's size in window units (zero when missing).
    double widthOf(const std::string& name, const std::string& lang);
    double heightOf(const std::string& name, const std::string& lang);

    const std::map<std::string, cairo_surface_t*>& frames_;
    std::string assetDir_;
    const Bundle& bundle_;
    std::map<std::string, cairo_surface_t*> files_;
    double windowHeight_ = 720;
    double contentScale_ = 720.0 / 768;
    int missing_ = 0;
};

}  // namespace contentgen
