/*
 * Composes one still picture of a named game screen on a cairo image and saves it as a PNG.
 * write() fixes the window height and the content scale, then each branch issues a fixed list of
 * place() calls, back to front, so later pictures cover earlier ones. place(), widthOf() and
 * heightOf() find their pictures through image(), which looks in the borrowed frames first and
 * then in the cache of files loaded from the asset directory. Layout coordinates count y upward
 * from the bottom edge. place() flips them, while the direct cairo calls in write() do the flip
 * themselves.
 */
#include "MenuScreenPreview.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace contentgen {
namespace {

// Swaps the "_zh.png" ending for "_en.png" when the language is "en", so "button_back_zh.png"
// becomes "button_back_en.png". Other languages, names with another ending and names shorter than
// the ending come back unchanged. The length test must stand before compare(), because the
// subtraction would wrap around for a short name.
std::string twinName(const std::string& name, const std::string& lang)
{
    const std::string zh = "_zh.png";
    if (lang != "en" || name.size() < zh.size() ||
        name.compare(name.size() - zh.size(), zh.size(), zh) != 0) {
        return name;
    }
    return name.substr(0, name.size() - zh.size()) + "_en.png";
}

}  // namespace

// Keeps references to the frame map and the bundle, so both must outlive this object. Only the
// directory string is held by value.
MenuScreenPreview::MenuScreenPreview(const std::map<std::string, cairo_surface_t*>& frames,
                                     std::string assetDir, const Bundle& bundle)
    : frames_(frames), assetDir_(std::move(assetDir)), bundle_(bundle)
{
}

MenuScreenPreview::~MenuScreenPreview()
{
    // Only files_ is released here; the surfaces in frames_ belong to the caller. Entries may be
    // null, because image() also records the pictures it could not load.
    for (auto& [name, surface] : files_) {
        if (surface) cairo_surface_destroy(surface);
    }
}

// Returns a borrowed surface, or null when there is no picture. The caller must not destroy it,
// since it belongs either to the frame map or to files_.
cairo_surface_t* MenuScreenPreview::image(const std::string& name, const std::string& lang)
{
    std::string wanted = twinName(name, lang);
    // The English twin is used only if it is among the frames. Otherwise the lookup goes on with
    // the name as asked, so a screen still shows a "_zh" picture where no "_en" frame was drawn.
    if (frames_.count(wanted) == 0 && wanted != name) wanted = name;
    auto frame = frames_.find(wanted);
    if (frame != frames_.end()) return frame->second;
    auto file = files_.find(wanted);
    // A cached null counts as an answer too. A picture that failed once is therefore neither
    // tried, logged nor counted in missing_ again, however often the screens ask for it.
    if (file != files_.end()) return file->second;
    cairo_surface_t* loaded = nullptr;
    fs::path path = fs::path(assetDir_) / wanted;
    if (fs::exists(path)) {
        loaded = cairo_image_surface_create_from_png(path.string().c_str());
        // Cairo reports a failed load through the status of a surface object rather than a null
        // pointer, so the failed object has to be destroyed before the pointer is cleared.
        if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(loaded);
            loaded = nullptr;
        }
    }
    if (!loaded) {
        std::fprintf(stderr, "contentgen: menu preview: no picture %s\n", wanted.c_str());
        ++missing_;
    }
    files_[wanted] = loaded;
    return loaded;
}

double MenuScreenPreview::widthOf(const std::string& name, const std::string& lang)
{
    cairo_surface_t* s = image(name, lang);
    return s ? cairo_image_surface_get_width(s) * contentScale_ : 0;
}

double MenuScreenPreview::heightOf(const std::string& name, const std::string& lang)
{
    cairo_surface_t* s = image(name, lang);
    return s ? cairo_image_surface_get_height(s) * contentScale_ : 0;
}

void MenuScreenPreview::place(cairo_t* cr, const std::string& name, const std::string& lang, double anchorX,
                              double anchorY, double x, double y, double scale)
{
    cairo_surface_t* s = image(name, lang);
    // The fallback size of 60 is in plain window pixels and takes neither the content scale nor
    // the scale argument.
    double w = s ? cairo_image_surface_get_width(s) * contentScale_ * scale : 60;
    double h = s ? cairo_image_surface_get_height(s) * contentScale_ * scale : 60;
    // anchorY runs from 0 at the picture's bottom to 1 at its top, and cairo wants the top edge
    // measured downward. In a window 768 high, a picture 100 high with anchorY 0.5 at y 384 has
    // its upper edge at 434 counted upward, so top is 768 - 434 = 334. With anchorY 1 and y equal
    // to the window height, top is 0.
    double left = x - anchorX * w, top = windowHeight_ - (y + (1 - anchorY) * h);
    cairo_save(cr);
    if (!s) {
        cairo_rectangle(cr, left, top, w, h);
        cairo_set_source_rgba(cr, 1, 0, 1, 0.6);
        cairo_fill(cr);
    } else {
        // The translation comes before the scaling so that left and top stay in window pixels. The
        // source is then set at 0, 0 of the moved and scaled system, and the restore below keeps
        // these changes from reaching the next picture.
        cairo_translate(cr, left, top);
        cairo_scale(cr, contentScale_ * scale, contentScale_ * scale);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

bool MenuScreenPreview::write(const std::string& screen, int windowWidth, int windowHeight,
                              const std::string& lang, const std::string& path)
{
    double W = windowWidth, H = windowHeight;
    // Both members must be set before the first place(), widthOf() or heightOf() call, because all
    // three depend on them. For a window 720 high the content scale is 720 / 768 = 0.9375.
    windowHeight_ = H;
    contentScale_ = H / 768;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, windowWidth, windowHeight);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    bool known = true;
    if (screen == "title") {
        place(cr, "bg_android.png", lang, 0.5, 0.5, W / 2, H / 2);
        place(cr, "startgame.png", lang, 0.5, 0.5, W / 2, H / 5);
    } else if (screen == "menu") {
        // Two units are in play here: s is 1/320 of the height for the menu layout, actorUnit is
        // 1/1536 of it for the crowd. At a height of 720 they are 2.25 and 0.46875 pixels.
        double s = H / 320, actorUnit = H / 1536;
        place(cr, "android_bg.png", lang, 0, 1, 0, H);
        // The crowd walks the floor below the side panel: lower figures in front.
        static const double spots[][3] = {{0.42, 0.12, 1},  {0.58, 0.45, -1}, {0.7, 0.25, 1},
                                          {0.86, 0.52, -1}, {0.95, 0.1, 1},   {0.5, 0.58, 1}};
        // The first pass draws the figures standing above 30% of the height, the second the ones
        // below, which therefore cover them. At a height of 720 the second number of a spot maps
        // 0..1 onto 46.9..432 pixels: 0.45 gives about 220, above the limit of 216 and so in the
        // first pass, while 0.25 gives about 143 and waits for the second.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 6; ++i) {
                double y = 100 * actorUnit + (H * 0.6 - 100 * actorUnit) * spots[i][1];
                if ((y > H * 0.3) != (pass == 0)) continue;
                char name[40];
                // Six figures take the numbers 1, 4, 7, 10, 13 and 16 and the walk frames 1, 2, 3,
                // 4, 1, 2, so neighbours are not caught in the same step.
                std::snprintf(name, sizeof name, "%d_walk_%d.png", 1 + i * 3, 1 + i % 4);
                place(cr, name, lang, 0.5, 0, W * spots[i][0], y);
            }
        }
        // The side panel has to follow the crowd, because it covers any figure that reaches under
        // it.
        place(cr, "bg_side.png", lang, 0, 1, 0, H);
        double boxY = 255 * s;
        place(cr, "main_box_black.png", lang, 0.5, 0.5, 63 * s, boxY);
        // The column is built downward, so y shrinks. Each box is placed by its centre and moves
        // down by its own height less 3 units, which makes neighbouring boxes overlap slightly.
        // The icon is set by its lower left corner, 22 units right of and 7 above that of its box.
        double y = boxY - heightOf("main_box_black.png", lang) + 3 * s;
        for (const char* icon :
             {"main_start.png", "main_staffoffice.png", "main_gamein.png", "main_setting.png"}) {
            double bw = widthOf("main_box.png", lang), bh = heightOf("main_box.png", lang);
            place(cr, "main_box.png", lang, 0.5, 0.5, 63 * s, y);
            place(cr, icon, lang, 0, 0, 63 * s - bw / 2 + 22 * s, y - bh / 2 + 7 * s);
            y -= bh - 3 * s;
        }
        place(cr, "box_ad.png", lang, 0.5, 0.5, 280 * s, 30 * s);
        // The ticker: the first advertisement text in its window, clipped as the scroll view clips.
        std::string key = lang == "en" ? "ADMESSAGE1_en" : "ADMESSAGE1";
        const Json& root = bundle_.root();
        // One arm of the conditional is a temporary, so the result is a value that the const
        // reference keeps alive to the end of the block. Without a "setting" entry the empty
        // object makes the text below fall back to an empty string.
        const Json& setting = root.contains("setting") ? root["setting"] : Json::object();
        std::string text = setting.value(key, std::string());
        cairo_save(cr);
        // This rectangle is in cairo's downward coordinates: 30 units high, with its lower edge 20
        // units above the bottom of the window, running from 146 to 413 units across. Longer text
        // is cut at its edges until the restore lifts the clip.
        cairo_rectangle(cr, 146 * s, H - 20 * s - 30 * s, 267 * s, 30 * s);
        cairo_clip(cr);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font =
            pango_font_description_from_string("Liberation Sans,WenQuanYi Micro Hei");
        // An absolute size is in device units times PANGO_SCALE, so the text keeps its proportion
        // to the window and does not depend on a font resolution. The layout copies the
        // description, which is why it can be freed straight after being set.
        pango_font_description_set_absolute_size(font, 18 * s * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(layout, text.c_str(), -1);
        int tw = 0, th = 0;
        pango_layout_get_pixel_size(layout, &tw, &th);
        cairo_move_to(cr, 146 * s, H - 20 * s - th);
        cairo_set_source_rgb(cr, 0, 0, 0);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
        // The test for a route belongs to the condition, so a bundle without one drops to the last
        // branch and the screen is treated as unknown, with no file written.
        cairo_restore(cr);
    } else if (screen == "station" && !bundle_.records("route").empty()) {
        // The map located on the first route: scale 1, moved by the route's position, the bubble
        // dropped to its resting place over the middle of the screen.
        double s = H / 320;
        const Json& route = bundle_.records("route").front();
        std::string position = route.value("position", "0_0");
        // The position is two numbers joined by an underscore: "12_-30" gives 12 and -30. Without
        // an underscore the whole text is the first number and the second is 0; text that is no
        // number reads as 0.
        double px = std::atof(position.substr(0, position.find('_')).c_str());
        double py = position.find('_') == std::string::npos
                        ? 0
                        : std::atof(position.substr(position.find('_') + 1).c_str());
        cairo_set_source_rgb(cr, 181 / 255.0, 222 / 255.0, 236 / 255.0);
        cairo_paint(cr);
        place(cr, "map_line_large-04.png", lang, 0.5, 0.5, W / 2 + 50 * s + px * s, H / 2 - 20 * s + py * s);
        double bubbleX = W / 2, bubbleY = H / 2 + 20 * s;
        double bw = widthOf("icon_bubble.png", lang), bh = heightOf("icon_bubble.png", lang);
        place(cr, "icon_bubble.png", lang, 0.5, 0.5, bubbleX, bubbleY);
        place(cr, "txt_bubbleroute_" + route.value("lineShortName", "") + ".png", lang, 0.5, 0.5,
              bubbleX - bw / 2 + 40 * s, bubbleY - bh / 2 + 35 * s);
        double bar = heightOf("android_img_upper.png", lang);
        // The bar is pushed one unit above the window's top edge, so its uppermost strip is cut
        // off. The titles and the gold icon are centred on half the bar's height, measured from
        // the window edge.
        place(cr, "android_img_upper.png", lang, 0, 1, 0, H + s);
        place(cr, "txt_linetitle.png", lang, 0.5, 0.5, W / 2, H - bar / 2);
        place(cr, "icon_gold.png", lang, 0.5, 0.5, W - 30 * s, H - bar / 2);
        place(cr, "box_route.png", lang, 0, 1, 5 * s, H - 15 * s);
        place(cr, "button_back_zh.png", lang, 0.5, 0.5, 60 * s, 40 * s);
        place(cr, "button_confirm_zh.png", lang, 0.5, 0.5, W - 80 * s, 40 * s);
        place(cr, "button_up.png", lang, 0.5, 0.5, 40 * s, 105 * s);
        place(cr, "button_down.png", lang, 0.5, 0.5, 90 * s, 105 * s);
    } else if (screen == "result") {
        // The result board of a game with two emblems, every element at its resting place and the
        // counters at their final values.
        double r = H / 320;
        cairo_set_source_rgb(cr, 181 / 255.0, 222 / 255.0, 236 / 255.0);
        cairo_paint(cr);
        double bar = heightOf("android_img_upper.png", lang);
        place(cr, "android_img_upper.png", lang, 0, 1, 0, H + r);
        place(cr, "txt_title_result.png", lang, 0.5, 0.5, W / 2, H - bar / 2);
        std::string stage = bundle_.records("stage").empty()
                                ? std::string()
                                : bundle_.records("stage").front().value("stationShortName", "");
        place(cr, "txt_title_" + stage + ".png", lang, 0.5, 0.5, W / 2, H - 67 * r);
        double medal = widthOf("icon_gold_large.png", lang);
        for (int i = 0; i < 3; ++i) {
            // The middle emblem sits on the centre line and the outer two one emblem width plus 10
            // units to either side, giving gold, gold, silver from left to right.
            place(cr, i < 2 ? "icon_gold_large.png" : "icon_silver_large.png", lang, 0.5, 0.5,
                  W / 2 - medal - 10 * r + i * (medal + 10 * r), 205 * r);
        }
        double boxW = widthOf("box_result_zh.png", lang), boxH = heightOf("box_result_zh.png", lang);
        // boxX and boxY are the board's lower left corner, counted upward. Everything on the board
        // is offset from that corner, so the contents follow when the board is moved.
        double boxX = W / 2 - boxW / 2, boxY = 110 * r - boxH / 2;
        place(cr, "box_result_zh.png", lang, 0.5, 0.5, W / 2, 110 * r);
        place(cr, "txt_titleresult2_zh.png", lang, 0.5, 0.5, boxX + boxW / 2, boxY + boxH);
        place(cr, "icon_happyface.png", lang, 0.5, 0.5, boxX + 125 * r, boxY + 48 * r);
        place(cr, "icon_qormoney.png", lang, 0.5, 0.5, boxX + 125 * r, boxY + 21 * r);
        place(cr, "txt_fail_en.png", lang, 0.5, 0.5, boxX + 192 * r, boxY + 83 * r);
        struct Row {
            const char* text;
            double x, y;
        };
        for (const Row& row : {Row{"12", 130, 82}, Row{"86", 130, 65}, Row{"150", 135, 20}}) {
            PangoLayout* layout = pango_cairo_create_layout(cr);
            PangoFontDescription* font = pango_font_description_from_string("Liberation Sans Bold");
            pango_font_description_set_absolute_size(font, 14 * r * PANGO_SCALE);
            pango_layout_set_font_description(layout, font);
            pango_font_description_free(font);
            pango_layout_set_text(layout, row.text, -1);
            int tw = 0, th = 0;
            pango_layout_get_pixel_size(layout, &tw, &th);
            // The counters are right-aligned: subtracting the text width puts their right edge 40
            // units beyond row.x, so "12" and "86" both end 170 units from the board's left side.
            // Half the text height centres them on row.y, flipped here into cairo's downward
            // direction.
            cairo_move_to(cr, boxX + row.x * r + 40 * r - tw, H - (boxY + row.y * r) - th / 2.0);
            cairo_set_source_rgb(cr, 0, 0, 0);
            pango_cairo_show_layout(cr, layout);
            g_object_unref(layout);
        }
        place(cr, "icon_tiredstaff.png", lang, 0.5, 0.5, W / 2 + 130 * r, 120 * r);
        place(cr, "box_speechbubble.png", lang, 0.5, 0.5, W / 2 + 148 * r, 196 * r);
        place(cr, "txt_talkresult2_zh.png", lang, 0.5, 0.5, W / 2 + 148 * r, 200 * r);
        place(cr, "button_needrest_zh.png", lang, 0.5, 0.5, 80 * r, 50 * r);
        place(cr, "button_nextstation_zh.png", lang, 0.5, 0.5, W - 80 * r, 50 * r);
    } else if (screen == "customer") {
        // Apart from the heading and the gold icon on the upper bar, the elements are placed from
        // the left edge in height-based units, so a wider window leaves extra room at the right
        // instead of spreading them.
        double s = H / 320;
        place(cr, "android_bg_customer_service.png", lang, 0, 1, 0, H);
        place(cr, "android_img_lower.png", lang, 0, 0, 0, 0);
        place(cr, "title_nextrank_zh.png", lang, 0.5, 0.5, 137 * s, 17 * s);
        place(cr, "icon_emblem_middle.png", lang, 0.5, 0.5, 236 * s, 17 * s);
        place(cr, "txt_jobtitle_rookie_zh.png", lang, 0.5, 0.5, 335 * s, 15 * s);
        place(cr, "button_back_zh.png", lang, 0.5, 0.5, 50 * s, 25 * s);
        place(cr, "button_guestbook_zh.png", lang, 0.5, 0.5, 90 * s, 130 * s);
        place(cr, "button_souvenir_zh.png", lang, 0.5, 0.5, 175 * s, 130 * s);
        place(cr, "button_ranking_zh.png", lang, 0.5, 0.5, 270 * s, 130 * s);
        place(cr, "button_notice_zh.png", lang, 0.5, 0.5, 383 * s, 242 * s);
        double bar = heightOf("android_img_upper.png", lang);
        place(cr, "android_img_upper.png", lang, 0, 1, 0, H + s);
        place(cr, "txt_title_customerservice.png", lang, 0.5, 0.5, W / 2, H - bar / 2);
        place(cr, "icon_gold.png", lang, 0.5, 0.5, W - 30 * s, H - bar / 2);
        place(cr, "icon_smilestaff_l.png", lang, 0.5, 0.5, 350 * s, 95 * s);
    } else if (screen == "line" && !bundle_.records("route").empty()) {
        double s = H / 320;
        const Json& route = bundle_.records("route").front();
        std::string shortName = route.value("lineShortName", "");
        place(cr, "android_p6_background.png", lang, 0.5, 1, W / 2, H);
        place(cr, "txt_title-10.png", lang, 0.5, 0.5, W - 70 * s, H - 30 * s);
        place(cr, "icon_emblem_zh.png", lang, 0, 1, 10 * s, H - 10 * s);
        place(cr, "txt_route_" + shortName + ".png", lang, 0.5, 0.5, W / 2, 30 * s);
        place(cr, "button_back_zh.png", lang, 0.5, 0.5, 60 * s, 40 * s);
        place(cr, "button_start_zh.png", lang, 0.5, 0.5, W - 80 * s, 40 * s);
        std::string diagram = "route_" + shortName + ".png";
        place(cr, diagram, lang, 0.5, 0.5, W / 2, 100 * s);
        // The stage entries at the diagram's 92-unit spacing: the first one selected (its cart
        // shown), the others as the invisible touch area they are, outlined for review.
        double origin = W / 2 - widthOf(diagram, lang) / 2;
        double itemW = widthOf("icon_boxline.png", lang), itemH = heightOf("icon_boxline.png", lang);
        std::string cart = route.value("lineID", "") == "1" ? "icon_cart_ae.png" : "icon_cart.png";
        const Json& stations = route.value("stations", Json::array());
        for (std::size_t i = 0; i < stations.size(); ++i) {
            // Entries start 34 units from the diagram's left edge and follow every 92, so the
            // first three are centred at 34, 126 and 218 units. The diagram itself is centred in
            // the window, and origin accounts for its width.
            double x = origin + 34 * s + 92 * s * static_cast<double>(i), y = 116 * s;
            if (i == 0) {
                place(cr, cart, lang, 0, 0, x - itemW / 2 + 22 * s, y - itemH / 2 + 24 * s, 0.9);
            }
            cairo_rectangle(cr, x - itemW / 2, H - y - itemH / 2, itemW, itemH);
            // This magenta is an outline drawn on purpose, unlike the filled magenta rectangle
            // with which place() marks a picture it could not find.
            cairo_set_source_rgba(cr, 1, 0, 1, 0.5);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    } else {
        known = false;
    }
    cairo_destroy(cr);
    // An unknown screen skips the save altogether, so no black picture is left at the path.
    // Pictures that could not be found do not make the result false; they only show in the log and
    // in missingCount().
    bool written = known && cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    if (!written)
        std::fprintf(stderr, "contentgen: menu preview: cannot write %s (%s)\n", path.c_str(),
                     screen.c_str());
    return written;
}

}  // namespace contentgen
