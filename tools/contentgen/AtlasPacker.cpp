/*
 * Places frame pictures on one texture and writes the result as a PNG plus an XML property list.
 * The frame vector carries the state between the two steps: pack() fills in the positions and
 * reports the texture size, and write() needs those same frames and that size to copy the pictures
 * and list their rectangles. Frame sizes are read from the surfaces in both steps, so a surface
 * must stay alive and unchanged until write() returns.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace contentgen {
namespace {

constexpr int kPadding = 2;  // transparent gap so that filtering never bleeds a neighbour in
constexpr int kMaxWidth = 4096;

// Works character by character, so the ampersand of an inserted entity is not escaped again.
// Quotes pass through because the result is used as element text, not inside attributes.
std::string escapeXml(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace

void AtlasPacker::pack(std::vector<PackedFrame>& frames, int& width, int& height)
{
    // Indices are sorted instead of the frames, so the caller's vector keeps its order.
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    auto h = [&](std::size_t i) { return cairo_image_surface_get_height(frames[i].surface); };
    auto w = [&](std::size_t i) { return cairo_image_surface_get_width(frames[i].surface); };
    // Tallest first, so the first frame of a shelf sets its height and later ones fit under it.
    // The name breaks ties, which keeps the layout independent of the input order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (h(a) != h(b)) return h(a) > h(b);
        return frames[a].name < frames[b].name;
    });
    int widest = 0;
    long long area = 0;
    for (std::size_t i : order) {
        widest = std::max(widest, w(i) + kPadding);
        area += static_cast<long long>(w(i) + kPadding) * (h(i) + kPadding);
    }
    // Aim for a roughly square texture, never narrower than the widest frame.
    int shelfWidth = 64;
    // Ten frames of 62x62 take 64x64 each with padding, 40960 in all and 47104 with the spare 15
    // percent. 64 and 128 squared fall short, so the width becomes 256 and the shelves hold 4, 4
    // and 2 frames.
    while (shelfWidth < kMaxWidth && static_cast<long long>(shelfWidth) * shelfWidth < area * 1.15) {
        shelfWidth *= 2;
    }
    shelfWidth = std::max(shelfWidth, widest);
    int x = 0, y = 0, shelfHeight = 0;
    width = 0;
    for (std::size_t i : order) {
        if (x + w(i) + kPadding > shelfWidth && x > 0) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        frames[i].x = x;
        frames[i].y = y;
        x += w(i) + kPadding;
        // The reported width is the furthest point used, which can be less than shelfWidth.
        width = std::max(width, x);
        shelfHeight = std::max(shelfHeight, h(i) + kPadding);
    }
    height = y + shelfHeight;
    // An empty frame list still gives a 1x1 texture.
    width = std::max(width, 1);
    height = std::max(height, 1);
}

bool AtlasPacker::write(const std::vector<PackedFrame>& frames, int width, int height, const std::string& dir,
                        const std::string& stem)
{
    cairo_surface_t* texture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(texture);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Each frame replaces only its own rectangle: painting the whole texture
    // with the source operator would clear every frame placed before it.
    for (const PackedFrame& f : frames) {
        cairo_set_source_surface(cr, f.surface, f.x, f.y);
        cairo_rectangle(cr, f.x, f.y, cairo_image_surface_get_width(f.surface),
                        cairo_image_surface_get_height(f.surface));
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::string png = dir + "/" + stem + ".png";
    cairo_status_t status = cairo_surface_write_to_png(texture, png.c_str());
    // Released before the status check, so the failure path does not leak it.
    cairo_surface_destroy(texture);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contentgen: cannot write %s: %s\n", png.c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    // Listed by name, so the order in the property list does not follow the packing order.
    std::vector<const PackedFrame*> byName;
    for (const PackedFrame& f : frames) byName.push_back(&f);
    std::sort(byName.begin(), byName.end(),
              [](const PackedFrame* a, const PackedFrame* b) { return a->name < b->name; });
    std::string plist = dir + "/" + stem + ".plist";
    std::ofstream out(plist);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const PackedFrame* f : byName) {
        int w = cairo_image_surface_get_width(f->surface);
        int h = cairo_image_surface_get_height(f->surface);
        out << "<key>" << escapeXml(f->name) << "</key>\n<dict>\n"
            << "<key>frame</key><string>{{" << f->x << "," << f->y << "},{" << w << "," << h
            << "}}</string>\n"
            << "<key>offset</key><string>{0,0}</string>\n"
            << "<key>rotated</key><false/>\n"
            << "<key>sourceColorRect</key><string>{{0,0},{" << w << "," << h << "}}</string>\n"
            << "<key>sourceSize</key><string>{" << w << "," << h << "}</string>\n</dict>\n";
    }
    out << "</dict>\n<key>metadata</key>\n<dict>\n"
        << "<key>format</key><integer>2</integer>\n"
        << "<key>realTextureFileName</key><string>" << escapeXml(stem) << ".png</string>\n"
        << "<key>size</key><string>{" << width << "," << height << "}</string>\n"
        << "<key>textureFileName</key><string>" << escapeXml(stem) << ".png</string>\n"
        << "</dict>\n</dict>\n</plist>\n";
    out.close();
    // Checked after close(), so a failed open, write or final flush is caught here. The PNG
    // already written stays on disk.
    if (!out) {
        std::fprintf(stderr, "contentgen: cannot write %s\n", plist.c_str());
        return false;
    }
    return true;
}

}  // namespace contentgen
