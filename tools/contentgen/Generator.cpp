/*
 * Compares the recipe hash of each output with the stamp kept from the last run and rebuilds what
 * differs. A run has a fixed order: check frame names, list stale outputs, get a surface for each
 * wanted item from the cache or by drawing, write picture files, pack atlases, then make contact
 * sheets and previews if asked. The surfaces sit in one map keyed by item address, which holds
 * them until the previews are done. Stamps are stored and the cache pruned last, and only when no
 * output failed. Drawing and packing are spread over threads.
 */
#include "Generator.h"

#include "AtlasPacker.h"
#include "Drawings.h"
#include "GameScreenPreview.h"
#include "MenuScreenPreview.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace contentgen {
namespace {

// Draws a frame so that nothing reaches its canvas edge (a cut-off hand, label or outline): drawn
// once as vectors to see how far it reaches and replayed shrunk about the centre when it would
// touch, so the picture stays as sharp as the rest.
void drawInside(Canvas& canvas, DrawFunction draw, const DrawContext& context)
{
    constexpr double kMargin = 1.5;
    // Bounded well past the canvas: a drawing that paints a whole group (a fade) reaches the bounds
    // and is drawn as it is, since there is no outline to fit.
    const double width = canvas.width(), height = canvas.height();
    cairo_rectangle_t bounds{-width, -height, 3 * width, 3 * height};
    Canvas sketch(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &bounds), canvas.width(),
                  canvas.height());
    // The recording keeps negative coordinates too, so paint that falls left of or above the
    // canvas is measured rather than clipped away.
    draw(sketch, context);
    double x, y, w, h;
    if (!paintedBounds(sketch.surface(), canvas.width(), canvas.height(), x, y, w, h)) {
        draw(canvas, context);
        return;
    }
    double cx = canvas.width() / 2.0, cy = canvas.height() / 2.0, scale = 1;
    // Each side that comes too close asks for the scale that puts it exactly on the margin, and
    // the smallest wins, so one factor serves both axes and proportions hold. On a canvas 100 wide
    // with paint starting at x = -10, the scale is 48.5 / 60 = 0.808, and the left edge lands at
    // 50 - 60 * 0.808 = 1.5. Paint already inside leaves the scale at 1.
    if (x < kMargin) scale = std::min(scale, (cx - kMargin) / (cx - x));
    if (x + w > canvas.width() - kMargin) scale = std::min(scale, (cx - kMargin) / (x + w - cx));
    if (y < kMargin) scale = std::min(scale, (cy - kMargin) / (cy - y));
    if (y + h > canvas.height() - kMargin) scale = std::min(scale, (cy - kMargin) / (y + h - cy));
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    // Together these three calls move a point p to c + scale * (p - c), which keeps the canvas
    // centre where it is.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -cx, -cy);
    cairo_set_source_surface(cr, sketch.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

constexpr const char* kStampFile = ".contentgen-stamps";

// Calls work once for each index below count, in no fixed order. The calling thread works too, so
// jobs = 4 starts three threads, and jobs of 1 or less runs everything on the caller. All threads
// are joined before the return, so work may capture the caller's locals by reference, but it must
// guard whatever several indices share.
void runParallel(std::size_t count, int jobs, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i; (i = next++) < count;) work(i);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < jobs; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
}

// Writes beside the target and renames over it, so an interrupted write never leaves a
// half-written PNG under the final name, where a later run would take it for a finished file.
bool writePng(cairo_surface_t* surface, const fs::path& path)
{
    fs::create_directories(path.parent_path());
    fs::path temporary = path;
    temporary += ".tmp";
    if (cairo_surface_write_to_png(surface, temporary.c_str()) != CAIRO_STATUS_SUCCESS) return false;
    std::error_code ec;
    fs::rename(temporary, path, ec);
    return !ec;
}

// A grid of every frame of one atlas with its name under it, on the backdrop colour.
bool writeContactSheet(const AtlasRecipe& atlas, const std::vector<cairo_surface_t*>& surfaces,
                       const fs::path& path)
{
    const int columns = 8, cell = 200, label = 28;
    // Rounds up to whole rows: 17 frames give (17 + 7) / 8 = 3. The sheet is then 3 * 228 + 40 =
    // 724 high, the 40 being the title band. An atlas without frames still gets one blank row.
    int rows = static_cast<int>((surfaces.size() + columns - 1) / columns);
    Canvas sheet(columns * cell, std::max(1, rows) * (cell + label) + 40);
    sheet.verticalGradient(0, 0, sheet.width(), sheet.height(), Rgba::hex("#b5deec"), Rgba::hex("#b5deec"));
    TextStyle title{22, Rgba::hex("#062d53"), true, 0.0};
    sheet.text(atlas.name + "  (" + std::to_string(surfaces.size()) + " frames)", 8, 4, 1000, 32, title);
    TextStyle caption{12, Rgba::hex("#062d53"), false, 0.5};
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        double x = static_cast<double>(i % columns) * cell;
        // The division is done on integers before the cast, so it yields the row number: frame 9
        // is in column 1, row 1, at x = 200, y = 268.
        double y = 40 + static_cast<double>(i / columns) * (cell + label);
        double w = cairo_image_surface_get_width(surfaces[i]);
        double h = cairo_image_surface_get_height(surfaces[i]);
        // Shrinks a large frame to fit 192 by 192 but never enlarges a small one. A 400 by 100
        // frame gets 0.48 and is drawn 192 by 48, centred in its cell.
        double scale = std::min({1.0, (cell - 8) / w, (cell - 8) / h});
        cairo_t* cr = sheet.cr();
        cairo_save(cr);
        cairo_rectangle(cr, x + 2, y + 2, cell - 4, cell - 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
        cairo_translate(cr, x + (cell - w * scale) / 2, y + (cell - h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, surfaces[i], 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        // Names are taken by index, so surfaces must be in the order of atlas.frames.
        sheet.text(atlas.frames[i].name, x, y + cell, cell, label, caption);
    }
    return writePng(sheet.surface(), path);
}

}  // namespace

// The manifest is held by reference and must outlive the generator. A run also keeps addresses of
// its atlases and items, so these must not move meanwhile.
Generator::Generator(const Manifest& manifest, GeneratorOptions options)
    : manifest_(manifest), options_(std::move(options))
{
}

int Generator::run()
{
    auto started = std::chrono::steady_clock::now();
    fs::path out(options_.outDir), cache(options_.cacheDir);
    fs::create_directories(out);
    fs::create_directories(cache);

    Json stamps = Json::object();
    {
        std::ifstream in(out / kStampFile);
        // Parsing with exceptions off turns a damaged file into a non-object, which is replaced by
        // an empty one. As on a first run, every output then counts as out of date.
        if (in) stamps = Json::parse(in, nullptr, false);
        if (!stamps.is_object()) stamps = Json::object();
    }

    // Every frame name must be unique across atlases: unloading one atlas removes its frames by
    // name, which would also take a same-named frame of another loaded atlas with it.
    std::map<std::string, std::string> owner;
    bool ok = true;
    for (const AtlasRecipe& atlas : manifest_.atlases()) {
        for (const Item& frame : atlas.frames) {
            // emplace keeps the first entry, so on a clash the iterator still names the atlas that
            // had the frame first. A name repeated within one atlas is caught as well. All clashes
            // are logged before the run stops.
            auto [it, fresh] = owner.emplace(frame.name, atlas.name);
            if (!fresh) {
                std::fprintf(stderr, "contentgen: frame %s is in both %s and %s\n", frame.name.c_str(),
                             it->second.c_str(), atlas.name.c_str());
                ok = false;
            }
        }
    }
    if (!ok) return 1;

    // Decide what is out of date.
    std::vector<const Item*> wanted;
    std::vector<const AtlasRecipe*> staleAtlases;
    std::vector<const Item*> stalePictures;
    Json newStamps = Json::object();
    bool sheets = !options_.contactDir.empty();
    for (const AtlasRecipe& atlas : manifest_.atlases()) {
        std::string recipe;
        // Names and order go into the hash along with the drawings, so renaming or reordering
        // frames repacks the atlas even when no picture changed. Two frames give a string such as
        // "a=h1;b=h2;".
        for (const Item& frame : atlas.frames) recipe += frame.name + "=" + frame.hash + ";";
        std::string hash = recipeHash(recipe);
        std::string key = atlas.name + ".plist";
        newStamps[key] = hash;
        bool fresh =
            stamps.value(key, "") == hash && fs::exists(out / key) && fs::exists(out / (atlas.name + ".png"));
        if (!fresh) staleAtlases.push_back(&atlas);
        // Contact sheets show all atlases, so the frames of an up-to-date atlas are fetched too,
        // though that atlas is not packed again.
        if (!fresh || sheets) {
            for (const Item& frame : atlas.frames) wanted.push_back(&frame);
        }
    }
    for (const Item& picture : manifest_.pictures()) {
        newStamps[picture.name] = picture.hash;
        if (stamps.value(picture.name, "") != picture.hash || !fs::exists(out / picture.name)) {
            stalePictures.push_back(&picture);
            wanted.push_back(&picture);
        }
    }

    // Draw or load every wanted picture.
    Palette palette(manifest_.palette());
    std::map<const Item*, cairo_surface_t*> surfaces;
    // Sized beforehand so that each worker fills only its own slot and needs no lock; a slot stays
    // null when its drawing kind is unknown.
    std::vector<cairo_surface_t*> drawn(wanted.size(), nullptr);
    std::atomic<int> drawnCount{0};
    std::mutex logLock;
    std::atomic<bool> drawFailed{false};
    runParallel(wanted.size(), options_.jobs, [&](std::size_t i) {
        const Item& item = *wanted[i];
        fs::path cached = cache / (item.hash + ".png");
        if (fs::exists(cached)) {
            cairo_surface_t* s = cairo_image_surface_create_from_png(cached.c_str());
            // A cached file that is unreadable or of the wrong size is dropped and drawn afresh. A
            // good one returns here, before drawnCount, so the final summary counts new drawings
            // only.
            if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
                cairo_image_surface_get_width(s) == item.width &&
                cairo_image_surface_get_height(s) == item.height) {
                drawn[i] = s;
                return;
            }
            cairo_surface_destroy(s);
        }
        DrawFunction draw = findDrawing(item.kind);
        if (!draw) {
            std::lock_guard<std::mutex> lock(logLock);
            std::fprintf(stderr, "contentgen: %s: unknown drawing kind \"%s\"\n", item.name.c_str(),
                         item.kind.c_str());
            // The other workers carry on, so one run reports all unknown kinds; the run gives up
            // after the join, before any output is written.
            drawFailed = true;
            return;
        }
        Canvas canvas(item.width, item.height);
        DrawContext context{item, item.params, item.params.value("lang", ""), palette, manifest_.looks()};
        // Picture files, and frames marked "edges", may paint right up to the border; other frames
        // are shrunk to stay inside it.
        if (item.atlas.empty() || item.params.value("edges", false))
            draw(canvas, context);
        else
            drawInside(canvas, draw, context);
        // Mirrored before the cache write, so a cached drawing is already flipped and must not be
        // mirrored again on loading.
        if (item.params.value("rec", Json::object()).value("flip", "") == "-flip") canvas.mirror();
        cairo_surface_flush(canvas.surface());
        // The extra reference keeps the pixels alive after the canvas goes out of scope.
        cairo_surface_t* s = cairo_surface_reference(canvas.surface());
        // A failed cache write is only logged, since the surface in memory still serves this run.
        if (!writePng(s, cached)) {
            std::lock_guard<std::mutex> lock(logLock);
            std::fprintf(stderr, "contentgen: cannot write the cache file %s\n", cached.c_str());
        }
        drawn[i] = s;
        ++drawnCount;
    });
    if (drawFailed) {
        // Destroying a null surface does nothing in cairo, so slots left empty need no check.
        for (cairo_surface_t* s : drawn) cairo_surface_destroy(s);
        return 1;
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) surfaces[wanted[i]] = drawn[i];

    // Write the outputs: picture files are the cached PNGs themselves; atlases are packed.
    std::atomic<bool> writeFailed{false};
    for (const Item* picture : stalePictures) {
        fs::path target = out / picture->name;
        fs::create_directories(target.parent_path());
        std::error_code ec;
        fs::copy_file(cache / (picture->hash + ".png"), target, fs::copy_options::overwrite_existing, ec);
        // When the cached file cannot be copied, for example because writing it failed earlier,
        // the surface in memory is encoded instead.
        if (ec && !writePng(surfaces[picture], target)) {
            std::fprintf(stderr, "contentgen: cannot write %s\n", target.c_str());
            writeFailed = true;
        }
    }
    runParallel(staleAtlases.size(), options_.jobs, [&](std::size_t i) {
        const AtlasRecipe& atlas = *staleAtlases[i];
        std::vector<PackedFrame> frames;
        for (const Item& frame : atlas.frames) frames.push_back({frame.name, surfaces[&frame]});
        int width = 0, height = 0;
        AtlasPacker::pack(frames, width, height);
        if (!AtlasPacker::write(frames, width, height, out.string(), atlas.name)) writeFailed = true;
    });
    if (sheets) {
        fs::create_directories(options_.contactDir);
        for (const AtlasRecipe& atlas : manifest_.atlases()) {
            std::vector<cairo_surface_t*> frames;
            for (const Item& frame : atlas.frames) frames.push_back(surfaces[&frame]);
            if (!writeContactSheet(atlas, frames, fs::path(options_.contactDir) / (atlas.name + ".png"))) {
                // Contact sheets are an aid, not an output: a failure here changes neither the
                // return value nor the stamps.
                std::fprintf(stderr, "contentgen: cannot write the contact sheet of %s\n",
                             atlas.name.c_str());
            }
        }
    }
    if (sheets && !writeFailed) writePreviews(surfaces);
    for (auto& [item, s] : surfaces) cairo_surface_destroy(s);

    // Keep the stamps of what was written; a failed output keeps no stamp and is retried.
    if (!writeFailed) {
        // One failed output leaves the whole old stamp file in place, so outputs that did succeed
        // are redone next time as well, with their drawings taken from the cache where possible.
        std::ofstream stampOut(out / kStampFile);
        stampOut << newStamps.dump(1) << "\n";
        pruneCache(cache.string());
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("contentgen: %zu atlases and %zu pictures out of date, %d pictures drawn, %.2f s\n",
                staleAtlases.size(), stalePictures.size(), drawnCount.load(), seconds);
    return writeFailed ? 1 : 0;
}

// Drops the cached drawings no current recipe names, so that the cache holds one drawing per
// picture however often the manifest or the drawings change.
void Generator::pruneCache(const std::string& cacheDir) const
{
    fs::path cache(cacheDir);
    std::set<std::string> live;
    for (const AtlasRecipe& atlas : manifest_.atlases()) {
        for (const Item& frame : atlas.frames) live.insert(frame.hash + ".png");
    }
    for (const Item& picture : manifest_.pictures()) live.insert(picture.hash + ".png");
    std::error_code ec;
    // With the error code, an unreadable directory or a file that cannot be removed is passed over
    // silently; the cost is disk space, not a failed run.
    for (const auto& entry : fs::directory_iterator(cache, ec)) {
        const fs::path& path = entry.path();
        if (path.extension() == ".png" && live.count(path.filename().string()) == 0) {
            fs::remove(path, ec);
        }
    }
}

// The game screen previews: every frame is drawn (contact sheets want them all) and every
// picture file has been written, so the screen is composed from exactly what ships.
void Generator::writePreviews(const std::map<const Item*, cairo_surface_t*>& surfaces) const
{
    std::map<std::string, cairo_surface_t*> frames;
    for (const auto& [item, surface] : surfaces) {
        // Picture files have no atlas and are left out; the previews load those from the output
        // folder.
        if (!item->atlas.empty()) frames[item->name] = surface;
    }
    const Json& previews = manifest_.previews();
    Json window = previews.value("window", Json::array({1280, 720}));
    GameScreenPreview preview(frames, options_.outDir);
    for (const Json& wanted : previews.value("stages", Json::array())) {
        std::string id = wanted.value("stationID", "");
        const Json* stage = nullptr;
        for (const Json& record : manifest_.bundle().records("stage")) {
            // The scan does not stop at a match, so the last record with this id is used.
            if (record.value("stationID", "") == id) stage = &record;
        }
        if (!stage) {
            std::fprintf(stderr, "contentgen: game screen preview: no stage %s in the bundle\n", id.c_str());
            // An unknown stage is skipped and the remaining previews are still made.
            continue;
        }
        preview.write(*stage, window[0].get<int>(), window[1].get<int>(), wanted.value("lang", "zh"),
                      (fs::path(options_.contactDir) / ("game-screen-" + id + ".png")).string());
    }
    if (preview.missingCount() > 0) {
        std::fprintf(stderr, "contentgen: game screen preview: %d pictures missing\n",
                     preview.missingCount());
    }
    MenuScreenPreview menus(frames, options_.outDir, manifest_.bundle());
    for (const Json& wanted : previews.value("menus", Json::array())) {
        std::string screen = wanted.value("screen", ""), lang = wanted.value("lang", "zh");
        menus.write(
            screen, window[0].get<int>(), window[1].get<int>(), lang,
            (fs::path(options_.contactDir) / ("menu-screen-" + screen + "-" + lang + ".png")).string());
    }
    if (menus.missingCount() > 0) {
        std::fprintf(stderr, "contentgen: menu preview: %d pictures missing\n", menus.missingCount());
    }
}

}  // namespace contentgen
