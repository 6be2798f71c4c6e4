/*
 * Goes through the manifest's pictures and, for those with an icon name and a known drawing kind,
 * renders the vectors afresh for each fixed size and once more as SVG. Both outputs share one
 * scaling helper, which consumes a surface reference, so the caller takes a second one first. A
 * failed file is logged and the rest are still written.
 */
#include "IconSet.h"

#include "Canvas.h"
#include "Drawings.h"
#include "Palette.h"

#include <cairo-svg.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace contentgen {
namespace {

// Draws the item on `surface` (adopted), scaled from the item's size to `side` pixels.
void drawScaled(cairo_surface_t* surface, const Item& item, const Manifest& manifest, double side)
{
    Palette palette(manifest.palette());
    Canvas canvas(surface, item.width, item.height);
    // Drawing code keeps working in the item's own coordinates: a 512-pixel item drawn for side 16
    // is scaled by 1/32.
    cairo_scale(canvas.cr(), side / item.width, side / item.height);
    const DrawContext context{item, item.params, item.params.value("lang", ""), palette, manifest.looks()};
    // The result is called unchecked, so callers must have ruled out unknown kinds.
    findDrawing(item.kind)(canvas, context);
    cairo_surface_flush(surface);
}

}  // namespace

bool IconSet::write(const Manifest& manifest, const std::string& dir)
{
    bool ok = true;
    for (const Item& item : manifest.pictures()) {
        const std::string name = item.params.value("desktopIcon", "");
        if (name.empty() || !findDrawing(item.kind)) continue;
        for (const int side : sizes) {
            const fs::path path = fs::path(dir) / (std::to_string(side) + "x" + std::to_string(side)) /
                                  "apps" / (name + ".png");
            fs::create_directories(path.parent_path());
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
            // The canvas releases one reference when drawScaled ends; this one keeps the pixels
            // for the PNG write.
            cairo_surface_reference(surface);
            drawScaled(surface, item, manifest, side);
            if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
                std::fprintf(stderr, "contentgen: cannot write the icon %s\n", path.c_str());
                ok = false;
            }
            cairo_surface_destroy(surface);
        }
        const fs::path svg = fs::path(dir) / "scalable" / "apps" / (name + ".svg");
        fs::create_directories(svg.parent_path());
        cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), item.width, item.height);
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
        cairo_surface_reference(surface);
        drawScaled(surface, item, manifest, item.width);
        // Finishing completes the SVG file, so the status is read afterwards to include write
        // errors.
        cairo_surface_finish(surface);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "contentgen: cannot write the icon %s\n", svg.c_str());
            ok = false;
        }
        cairo_surface_destroy(surface);
    }
    return ok;
}

}  // namespace contentgen
