/*
 * Composes a stage's game screen from the content pictures and writes it to a PNG sheet: the first
 * car with doors shut, the last car with doors open, and below them the whole platform as a strip.
 * write() has one ScreenBuilder lay out two Node trees, and drawInto turns their y-up units into
 * sheet pixels while visit paints them. Nodes only borrow their surfaces, from the caller's
 * frames, the files_ cache or the builder's labels_, so the builder must live until the last
 * drawInto. A picture that cannot be found is logged, counted and drawn as a magenta box.
 */
#include "GameScreenPreview.h"

#include "Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace contentgen {
namespace {

// A node of the composed screen, in window units with y growing upward, the way the engine
// places sprites: position, anchor, content size, scale, z-order among its siblings.
struct Node {
    cairo_surface_t* image = nullptr;  // borrowed; null for a layer or a missing picture
    bool isMissing = false;
    double pixelScale = 1;  // window units per image pixel (the content scale)
    // Size before this node's own scale. Children are placed in this box, from its bottom-left
    // corner.
    double width = 0, height = 0;
    // Opacity covers the node's own picture only; visit does not pass it on to the children, while
    // scale and visible affect the whole subtree.
    double anchorX = 0, anchorY = 0, x = 0, y = 0, scaleX = 1, scaleY = 1, opacity = 1;
    bool visible = true;
    bool flipX = false;  // the picture drawn mirrored in its box; children are not mirrored
    int z = 0;
    int order = 0;
    std::vector<std::unique_ptr<Node>> children;

    // Takes ownership. The returned pointer stays valid as more children are added, because the
    // vector moves the unique_ptrs and not the nodes.
    Node* add(std::unique_ptr<Node> child, int zOrder)
    {
        child->z = zOrder;
        child->order = static_cast<int>(children.size());
        children.push_back(std::move(child));
        return children.back().get();
    }
    // The edges in the parent's coordinates. A negative scale swaps them, hence min and max: width
    // 100, anchorX 1, scaleX -1 at x 50 gives 150 and 50, so the node spans 50 to 150.
    double minX() const { return std::min(x - anchorX * width * scaleX, x + (1 - anchorX) * width * scaleX); }
    double maxX() const { return std::max(x - anchorX * width * scaleX, x + (1 - anchorX) * width * scaleX); }
    double minY() const
    {
        return std::min(y - anchorY * height * scaleY, y + (1 - anchorY) * height * scaleY);
    }
    double maxY() const
    {
        return std::max(y - anchorY * height * scaleY, y + (1 - anchorY) * height * scaleY);
    }
    double boxWidth() const { return maxX() - minX(); }
    double boxHeight() const { return maxY() - minY(); }
};

// Paints the subtree back to front: children with negative z, then the node's own picture, then
// the other children. The stable sort keeps siblings of equal z in the order they were added.
void visit(cairo_t* cr, const Node& node)
{
    // A node scaled to nothing draws nothing (and would leave cairo with a singular matrix).
    if (!node.visible || node.scaleX == 0 || node.scaleY == 0) return;
    std::vector<const Node*> sorted;
    for (const auto& child : node.children) sorted.push_back(child.get());
    std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) { return a->z < b->z; });
    cairo_save(cr);
    // Read from the last call back: the anchor point moves to the origin, the scale works about
    // it, and it then lands on (x, y).
    cairo_translate(cr, node.x, node.y);
    cairo_scale(cr, node.scaleX, node.scaleY);
    cairo_translate(cr, -node.anchorX * node.width, -node.anchorY * node.height);
    auto self = [&] {
        if (node.image) {
            cairo_save(cr);
            // Image rows run downward while the node's y runs upward, so drawing starts at the top
            // edge with a negative y scale. A mirrored picture starts at the right edge and runs
            // left, which keeps it in the same box.
            cairo_translate(cr, node.flipX ? node.width : 0, node.height);
            cairo_scale(cr, node.flipX ? -node.pixelScale : node.pixelScale, -node.pixelScale);
            cairo_set_source_surface(cr, node.image, 0, 0);
            cairo_paint_with_alpha(cr, node.opacity);
            cairo_restore(cr);
        } else if (node.isMissing) {
            cairo_rectangle(cr, 0, 0, node.width, node.height);
            cairo_set_source_rgba(cr, 1, 0, 1, 0.6);
            cairo_fill(cr);
        }
    };
    bool selfDrawn = false;
    for (const Node* child : sorted) {
        if (!selfDrawn && child->z >= 0) {
            self();
            selfDrawn = true;
        }
        visit(cr, *child);
    }
    // Reached with the picture unpainted when there are no children or when they all have negative
    // z.
    if (!selfDrawn) self();
    cairo_restore(cr);
}

std::unique_ptr<Node> layerAt(double x, double y)
{
    auto layer = std::make_unique<Node>();
    layer->x = x;
    layer->y = y;
    return layer;
}

// Numbers are read from text fields. A missing field, a JSON number or text without leading digits
// gives 0.
int intOf(const Json& record, const char* key)
{
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? std::atoi(it->get<std::string>().c_str()) : 0;
}

std::string textOf(const Json& record, const char* key)
{
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string format(const char* pattern, int value)
{
    // The pattern must hold exactly one integer conversion: "train_0%da.png" with 3 gives
    // "train_03a.png". A result past 127 characters is cut.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Builds the game screen of one stage: the nodes, places and z-orders the screen gives them.
class ScreenBuilder {
public:
    // frames and missing are kept by reference, so both must outlive the builder.
    ScreenBuilder(const std::map<std::string, cairo_surface_t*>& frames,
                  std::function<cairo_surface_t*(const std::string&)> picture, std::string lang, int& missing)
        : frames_(frames), picture_(std::move(picture)), lang_(std::move(lang)), missing_(missing)
    {
    }

    struct Screen {
        std::unique_ptr<Node> root;
        // Points into the tree owned by root; valid only while root lives.
        Node* platform = nullptr;
    };

    // Sets the layout measures first, since the helpers below read them from the members, then
    // adds the platform and train car by car, the people, and last the parts that stay fixed in
    // the window.
    Screen build(const Json& stage, double windowWidth, double windowHeight, int shownCar, bool doorsOpen)
    {
        Ww_ = windowWidth;
        Wh_ = windowHeight;
        H_ = Wh_;
        W_ = Ww_;
        double xOffset = 0;
        // A window wider than 16:9 keeps a 16:9 car at its right edge and gives the surplus to the
        // left. At 1600x768 the ratio is 0.48, so W_ is about 1365.3 and xOffset about 234.7.
        if (Wh_ / Ww_ < 0.5625) {
            xOffset = Ww_ - Wh_ / 0.5625;
            W_ = Wh_ / 0.5625;
        }
        // s_ converts places given for a screen 1536 units high, contentScale_ the pixels of
        // pictures made for one 768 high. In a window 768 high they are 0.5 and 1.
        s_ = Wh_ / 1536;
        contentScale_ = Wh_ / 768;
        int stationId = intOf(stage, "stationID");
        int trainId = intOf(stage, "trainID"), platDoor = intOf(stage, "platDoor");
        int floorId = intOf(stage, "floorID");
        // A missing or zero count still gives one car, so the clamp of shownCar below has a valid
        // range.
        int carCount = std::clamp(intOf(stage, "numberOfPlatform"), 1, 4);
        int topTextId = intOf(stage, "topText") == 1 ? stationId : 0;
        int viewId = intOf(stage, "view") == 1 ? stationId : 0;
        shownCar = std::clamp(shownCar, 0, carCount - 1);

        Screen screen;
        screen.root = layerAt(0, 0);
        Node* game = screen.root.get();
        // Every car is built; sliding the platform left by shownCar car widths brings the wanted
        // one to xOffset.
        Node* platform = game->add(layerAt(xOffset - shownCar * W_, 0), 0);
        screen.platform = platform;
        // The train as a whole sits at z 0, above the view (-1) and below the floor (1) and gates
        // (3). The 1999 and 2000 used inside it only order its own parts.
        Node* train = platform->add(layerAt(0, 0), 0);

        Node* end = train->add(frame(format("train_0%da.png", trainId)), 1999);
        place(end, 1, 1, 0, H_);
        end = train->add(frame(format("train_0%da.png", trainId)), 1999);
        place(end, 1, 1, 4 * W_, H_);
        // Anchored at its right edge, the same end picture mirrors about x = 4 * W_ and reaches
        // out to the right. It stands there even when the platform has fewer cars.
        end->scaleX = -1;

        std::vector<double> doorXs;
        for (int i = 0; i < carCount; ++i) {
            double xi = i * W_;
            Node* view = platform->add(texture(format("platform/view%d.png", viewId)), -1);
            place(view, 0, 1, xi, H_ - 50 * s_);
            Node* top = platform->add(texture(format("platform/toptext%d.png", topTextId)), 2);
            place(top, 0, 1, xi, H_);
            // When hidden, the top text still counts for the layout: the gate below hangs from its
            // box height.
            top->visible = topTextId != 0;
            Node* gate = platform->add(frame(format("platform_gate_%d.png", platDoor)), 3);
            // Each part hangs from the one above with a small overlap: the gate reaches 14 units
            // up into the top text, the floor 28 units up into the gate.
            place(gate, 0, 1, xi, top->y - top->boxHeight() + 14 * s_);
            double gateY = gate->y;
            Node* floor = platform->add(texture(format("platform/floor%d.png", floorId)), 1);
            place(floor, 0, 1, xi, 28 * s_ + gate->y - gate->boxHeight());
            place(train->add(frame(format("train_0%db.png", trainId)), 1999), 0, 1, xi, H_);
            if (i > 0) place(train->add(frame(format("connection%d.png", trainId)), 1999), 0, 1, xi, H_);
            for (double doorStart : {515.0, 1398.0}) {
                Node* left = leaf(platform, format("platform_gate_%da.png", platDoor), 2,
                                  std::floor(xi + doorStart * s_), gateY, false, doorsOpen);
                double rightTag = std::floor(left->x + left->boxWidth() - 2 * s_);
                // An open left leaf has already slid away, so its closed x comes from leafTag_. It
                // must be read before the right leaf is added, which overwrites it. With s_ 0.5, a
                // tag of 257 and a leaf 100 wide, the right tag is 257 + 100 - 1 = 356.
                if (doorsOpen) rightTag = std::floor(leafTag_ + left->boxWidth() - 2 * s_);
                leaf(platform, format("platform_gate_%db.png", platDoor), 2, rightTag, gateY, true,
                     doorsOpen);
                Node* lamp = platform->add(frame(doorsOpen ? "lampon.png" : "lampoff.png"), 3);
                place(lamp, 0.5, 0, rightTag, gateY - 44 * s_);
                lamp->visible = viewId == 0;
                // Two entries per car, in car order; addPeople finds door d of a car at 2 * car +
                // d.
                doorXs.push_back(rightTag);
            }
            std::string status = intOf(stage, "specialService") == 1 ? format("trainstatus%da.png", trainId)
                                                                      : format("trainstatus%d.png", trainId);
            for (auto [doorStart, boardStart] : {std::pair{566.0, 542.0}, std::pair{1450.0, 1426.0}}) {
                Node* left = leaf(train, format("traindoor_0%da.png", trainId), 2000,
                                  std::floor(xi + doorStart * s_), gateY - 5 * s_, false, doorsOpen);
                leaf(train, format("traindoor_0%db.png", trainId), 2000,
                     std::floor(leafTag_ + left->boxWidth() - 2 * s_), gateY - 5 * s_, true, doorsOpen);
                // At z 1 the status board lies behind the car body (1999) and the door leaves
                // (2000).
                place(train->add(frame(status), 1), 0, 1, std::floor(xi + boardStart * s_), gateY);
            }
        }
        // Needs doorXs complete, so it runs after the loop over the cars.
        addPeople(stage, platform, train, doorXs, shownCar, doorsOpen);
        addTrainMap(game, trainId, intOf(stage, "railcar") == 1);
        addWallAndBoard(game, stationId);
        return screen;
    }

private:
    // Wraps a borrowed surface in a node of its scaled size. Without a surface the node becomes a
    // 40 by 40 box, so code that measures it still works, and missing_ goes up once per use, not
    // once per name.
    std::unique_ptr<Node> image(cairo_surface_t* surface, const std::string& name, double scale)
    {
        auto node = std::make_unique<Node>();
        node->pixelScale = scale;
        if (surface) {
            node->image = surface;
            node->width = cairo_image_surface_get_width(surface) * scale;
            node->height = cairo_image_surface_get_height(surface) * scale;
        } else {
            std::fprintf(stderr, "contentgen: game screen preview: no picture %s\n", name.c_str());
            ++missing_;
            node->isMissing = true;
            node->width = node->height = 40;
        }
        return node;
    }
    // A frame by name, English twin first when the preview is in English (the sprite factory's rule).
    std::unique_ptr<Node> frame(const std::string& name)
    {
        std::string wanted = name;
        std::size_t zh = name.find("_zh.png");
        if (lang_ == "en" && zh != std::string::npos) {
            // "txt_turn_zh.png" becomes "txt_turn_en.png"; without such a twin the Chinese frame
            // is used.
            std::string en = name.substr(0, zh) + "_en.png";
            if (frames_.count(en)) wanted = en;
        }
        auto it = frames_.find(wanted);
        return image(it == frames_.end() ? nullptr : it->second, wanted, contentScale_);
    }
    std::unique_ptr<Node> texture(const std::string& file)
    {
        return image(picture_(file), file, contentScale_);
    }
    // Renders text to its own surface, which labels_ keeps alive for the nodes. The layout is
    // measured before the surface exists, since its size decides the surface's.
    std::unique_ptr<Node> label(const std::string& text, double size, const Rgba& colour)
    {
        PangoFontMap* fonts = pango_cairo_font_map_get_default();
        PangoContext* context = pango_font_map_create_context(fonts);
        PangoLayout* layout = pango_layout_new(context);
        PangoFontDescription* font = pango_font_description_from_string("Liberation Sans Bold");
        // An absolute size is in device units times PANGO_SCALE, so the text height does not
        // depend on a screen resolution.
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(layout, text.c_str(), -1);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w), std::max(1, h));
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        g_object_unref(layout);
        g_object_unref(context);
        labels_.emplace_back(surface, cairo_surface_destroy);
        // Scale 1, because size is already in window units.
        return image(surface, text, 1);
    }
    static Node* place(Node* node, double ax, double ay, double x, double y)
    {
        node->anchorX = ax;
        node->anchorY = ay;
        node->x = x;
        node->y = y;
        return node;
    }
    // A door leaf at its closed x (kept as the tag), or slid open by its width less 28 units.
    Node* leaf(Node* parent, const std::string& name, int z, double tag, double y, bool right, bool open)
    {
        Node* node = parent->add(frame(name), z);
        place(node, 0, 1, tag, y);
        leafTag_ = tag;
        // The left leaf slides left and the right one right, each leaving 28 units in view. With
        // s_ 0.5 and a width of 100 the shift is 86: a left leaf at 257 goes to 171, a right one
        // at 356 to 442.
        if (open) node->x = tag + (right ? 1 : -1) * (node->boxWidth() - 28 * s_);
        return node;
    }
    Node* actor(Node* parent, const std::string& name, double x, double y, double facing)
    {
        // The lower a figure stands, the higher its z, so nearer people cover those behind: with
        // H_ 768, y 400 gives z 378 and y 100 gives 678.
        Node* node = parent->add(frame(name), static_cast<int>(H_ + 10 - y));
        place(node, 0.5, 0, x, y);
        // A facing of -1 mirrors the figure about its middle, together with any icon added to it.
        node->scaleX = facing;
        return node;
    }
    void badIcon(Node* passenger, const std::string& icon)
    {
        Node* mark = passenger->add(frame(icon), 1);
        place(mark, 0, 0, passenger->width * 3 / 5, passenger->height / 2);
    }

    // A few passengers in the queues, a gate keeper, litter; with the doors open the queues close
    // up for boarding, one passenger stands in the doorway and some are already inside.
    void addPeople(const Json& stage, Node* platform, Node* train, const std::vector<double>& doors, int car,
                   bool open)
    {
        static const char* types[] = {"1", "2", "3", "6", "8", "11", "12", "16", "19"};
        // Each car starts three types further on, and type() steps on at every call. No randomness
        // is involved, so the same stage gives the same people on each run.
        int next = car * 3;
        auto type = [&] { return std::string(types[next++ % 9]); };
        for (int d = 0; d < 2; ++d) {
            double doorX = doors[static_cast<std::size_t>(2 * car + d)];
            for (int side : {-1, 1}) {
                // With the doors shut, the first door gets queues of 3 and the second queues of 2.
                // The + 2 keeps the left side of % from going negative at d 0, side -1.
                int places = open ? 3 : 2 + (d + side + 2) % 2;
                for (int l = 0; l < places; ++l) {
                    double y =
                        open ? std::trunc(850 * s_ - l * H_ / 20) : std::trunc(0.6 * H_ - (l + 1) * H_ / 10);
                    double x = std::trunc(doorX + 200 * s_ * side + l * W_ / 96 * side);
                    bool misbehaving = !open && d == 1 && side == 1 && l == 1;
                    // Taken once and kept, since a second call to type() would give another
                    // passenger.
                    std::string kind = type();
                    Node* p = actor(platform, kind + (misbehaving ? "_staybad_1.png" : "_stay_1.png"), x, y,
                                    side < 0 ? -1 : 1);
                    if (misbehaving) badIcon(p, "icon_badbehavior.png");
                }
            }
            if (open) {
                actor(platform, type() + "_walk_2.png", std::trunc(doorX), std::trunc(870 * s_), 1);
                for (double u : {0.2, 0.7}) {
                    double y = (1000 - 40 * u) * s_;
                    // A child of the train, with a z far below 1999, so the car body and door
                    // leaves are painted over the passenger.
                    Node* inside = train->add(frame(type() + "_stay_1.png"), static_cast<int>(H_ + 10 - y));
                    place(inside, 0.5, 0, doorX + (100 - 200 * u) * s_, y);
                    // Shrinks with height above 880 units: at u 0.2 the feet are at 992 and the
                    // scale is 1 - 112 / 440, about 0.75; at u 0.7 they are at 972 and it is about
                    // 0.79.
                    inside->scaleX = inside->scaleY = 1 - (y - 880 * s_) / (440 * s_);
                }
            }
        }
        double carX = car * W_;
        if (open) {
            Node* staff = actor(platform, "staff2g_walk_1.png", carX + W_ * 0.55, 200 * s_, 1);
            Node* dots = staff->add(frame("icon_dot1.png"), 1);
            place(dots, 0, 0, staff->width * 2 / 5, staff->height / 2);
            dots->scaleX = -1;
            actor(platform, type() + "_walk_3.png", doors[static_cast<std::size_t>(2 * car)], 300 * s_, -1);
        } else {
            actor(platform, "staff1b_stay_1.png", 1100 * s_ + carX, 800 * s_, 1);
            actor(platform, type() + "_walk_1.png", carX + W_ * 0.8, 120 * s_, 1);
            std::string litter = textOf(stage, "LITTERINGPROBABILITY");
            // Keeps the part before the first colon: "3:20" gives "3" and so littering_cut3.png.
            // Text without a colon is used whole, and empty text means no litter.
            litter = litter.substr(0, litter.find(':'));
            if (!litter.empty()) {
                Node* bit = platform->add(frame("littering_cut" + litter + ".png"), 0);
                place(bit, 0.5, 0.5, carX + W_ * 0.62, 260 * s_);
                // z may change after add, because visit sorts only when it draws.
                bit->z = static_cast<int>(H_ + 10 - bit->y);
            }
        }
    }

    void addTrainMap(Node* game, int trainId, bool railcar)
    {
        // Used only for the size of a plain car and never added to the tree.
        std::unique_ptr<Node> probe = frame(format("small_train_0%dd.png", trainId));
        double cw = probe->width, ch = probe->height;
        // The right edge of the first car; the cars are then laid leftward. With s_ 0.5 and cars
        // 100 wide it is 163 + 400 = 563, and the fourth car ends at 163, 15 units behind the
        // wall's right edge.
        double x0 = 341 * s_ - 15 * s_ + 4 * cw;
        double minX = x0;
        for (int j = 0; j < 4; ++j) {
            std::string carFrame = format("small_train_0%dd.png", trainId);
            std::string under = format("small_train_0%db.png", trainId);
            bool mirrored = false;
            if (railcar && (j == 0 || j == 3)) {
                carFrame = format("small_train_0%dc.png", trainId);
                under = format("small_train_0%da.png", trainId);
                mirrored = j == 0;
            }
            std::unique_ptr<Node> made = frame(carFrame);
            // A wider end car grows to the right, so its left edge, where the next car joins,
            // stays where a plain car's would be.
            if (railcar && j == 0) minX += made->width - cw;
            Node* a = game->add(std::move(made), 1999);
            place(a, 1, 0, minX, 0);
            // flipX and not a negative scaleX, so that the load text on the car is not mirrored.
            a->flipX = mirrored;
            // Only the car's own picture disappears; the picture under it, the box and the label
            // are still drawn.
            if (j == 3) a->opacity = 0;
            minX = a->minX();
            Node* b = a->add(frame(under), -1);
            place(b, 0, 0, 0, 0);
            b->flipX = mirrored;
            // The last car is also placed by its right edge, so any extra width lies on its left.
            // Adding it centres the box on the right-hand part, as wide as a plain car.
            double dx = j == 3 ? a->width - cw : 0;
            Node* box = a->add(frame("trainbox1.png"), 6);
            place(box, 0.5, 1, cw / 2 + dx, ch / 2 - 10 * s_);
            Node* load = a->add(label("0%", 56 * s_, Rgba{0, 0, 0, 1}), 7);
            place(load, 0.5, 0.5, (box->minX() + box->maxX()) / 2, (box->minY() + box->maxY()) / 2);
        }
        if (railcar) return;
        double maxX = x0 - 6 * s_ + 1;
        // Fills the rest of the window's width. A missing filler still has a width of 40, so maxX
        // advances and the loop ends.
        while (maxX <= Ww_) {
            Node* filler = game->add(frame(format("small_train_0%de.png", trainId)), 1999);
            place(filler, 0, 0, maxX, 0);
            maxX = filler->maxX();
        }
    }

    void addWallAndBoard(Node* game, int stationId)
    {
        // At z 2000 the wall covers the left end of the train map, which is at 1999.
        place(game->add(texture(format("platform/wall%d.png", stationId)), 2000), 1, 0.5, 341 * s_, Wh_ / 2);
        Node* board = place(game->add(frame("icon_noticeboard.png"), 2000), 0, 1, 0, Wh_);
        double bw = board->width, bh = board->height;
        place(board->add(label("02:00", 56 * s_, Rgba{0, 0, 0, 1}), 1), 1, 0.5, bw - 40 * s_,
              bh / 2 - 4 * s_);
        place(board->add(frame("txt_arrivaltime_zh.png"), 2), 1, 0.5, bw / 2 + 80 * s_, bh / 2 - 8 * s_);
        // All three staff heads are drawn, as children; opacity 0 on the outer two hides just
        // their own yellow picture and, set separately, the turn text.
        for (int k = 0; k < 3; ++k) {
            Node* icon = place(board->add(frame("icon_staffhead_y.png"), 2002), 0.5, 0.5,
                               80 * s_ + k * 126 * s_, 58 * s_);
            icon->opacity = k == 1 ? 1 : 0;  // the middle one is busy
            place(icon->add(frame("icon_staffhead.png"), 1), 0, 0, 0, 0);
            Node* turn =
                place(icon->add(frame("txt_turn_zh.png"), 2), 0.5, 0.5, icon->width / 2, icon->height / 2);
            turn->opacity = k == 1 ? 1 : 0;
        }
        // Placed before the board text and the percentage, which both take their height from its
        // edges.
        Node* face = place(board->add(frame("icon_happyface.png"), 2002), 0, 1, 30 * s_, bh - 34 * s_);
        place(board->add(frame("txt_board_zh.png"), 1), 0.5, 0.5, bw / 2 - 40 * s_,
              (face->minY() + face->maxY()) / 2 + 8 * s_);
        place(board->add(label("0%", 56 * s_ * 1.4, Rgba{1, 197 / 255.0, 12 / 255.0, 1}), 1), 1, 0,
              bw - 20 * s_, face->minY() + 10 * s_);
        Node* hidden = place(game->add(frame("button1.png"), 2002), 0.5, 0, 170 * s_, Wh_ / 15 * 6);
        // visit skips a node of scale 0, but the frame has been looked up by then, so a missing
        // one is still counted.
        hidden->scaleX = hidden->scaleY = 0;
        Node* close = game->add(frame("icon_pressed.png"), 2002);
        // Adding half the height puts the bottom edge, not the middle, at 4/15 of the window
        // height.
        place(close, 0.5, 0.5, 170 * s_, Wh_ / 15 * 4 + close->height / 2);
        place(game->add(frame("button2_zh.png"), 2002), 0.5, 0.5, 170 * s_, Wh_ / 15 * 4);
        place(game->add(frame("button_exit.png"), 2002), 1, 1, Ww_ / 40 * 39, Wh_);
        place(game->add(frame("txt_trainwave_zh.png"), 2002), 0.5, 0.5, 160 * s_, 150 * s_);
        place(game->add(label("1/3", 56 * s_, Rgba{1, 197 / 255.0, 12 / 255.0, 1}), 2002), 0.5, 0.5, 160 * s_,
              90 * s_);
    }

    const std::map<std::string, cairo_surface_t*>& frames_;
    std::function<cairo_surface_t*(const std::string&)> picture_;
    std::string lang_;
    int& missing_;
    // Owns the label surfaces of every tree this builder has made; they are freed with the
    // builder, not with the tree.
    std::vector<std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>> labels_;
    // Set by build() and 0 (contentScale_ 1) before it; layoutWidth() therefore means something
    // only after a build.
    double Ww_ = 0, Wh_ = 0, W_ = 0, H_ = 0, s_ = 0, contentScale_ = 1;
    // The closed x of the leaf added last, by which its partner is placed.
    double leafTag_ = 0;

public:
    double layoutWidth() const { return W_; }
};

// Draws a node tree with y up into a box of the sheet whose bottom-left corner is at (left,
// bottom), scaled by `scale`, clipped to the box.
void drawInto(cairo_t* cr, const Node& root, double left, double bottom, double width, double height,
              double scale)
{
    cairo_save(cr);
    cairo_rectangle(cr, left, bottom - height, width, height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_paint(cr);
    cairo_translate(cr, left, bottom);
    // The negative y scale turns the tree's upward y into the sheet's downward one, with the
    // origin at the box's bottom-left corner.
    cairo_scale(cr, scale, -scale);
    visit(cr, root);
    cairo_restore(cr);
}

// A dashed guide across a panel at a height in window units.
void guide(cairo_t* cr, double left, double bottom, double width, double y, double scale)
{
    double dash[] = {8, 6};
    cairo_save(cr);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 1, 0, 0.4, 0.8);
    cairo_move_to(cr, left, bottom - y * scale);
    cairo_line_to(cr, left + width, bottom - y * scale);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

GameScreenPreview::GameScreenPreview(const std::map<std::string, cairo_surface_t*>& frames,
                                     std::string assetDir)
    : frames_(frames), assetDir_(std::move(assetDir))
{
}

GameScreenPreview::~GameScreenPreview()
{
    // Only surfaces loaded by picture() are destroyed here, not those in frames_. A null entry
    // stands for a file that could not be loaded.
    for (auto& [name, surface] : files_) {
        if (surface) cairo_surface_destroy(surface);
    }
}

// Loads a file once and lends it out; the cache keeps ownership. Failures are cached as null too,
// so a missing file is not tried again.
cairo_surface_t* GameScreenPreview::picture(const std::string& name)
{
    auto it = files_.find(name);
    if (it != files_.end()) return it->second;
    fs::path path = fs::path(assetDir_) / name;
    cairo_surface_t* surface = nullptr;
    if (fs::exists(path)) {
        surface = cairo_image_surface_create_from_png(path.c_str());
        // Cairo reports a failed load through the status of a non-null surface, and that surface
        // has to be destroyed as well.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
    }
    files_[name] = surface;
    return surface;
}

// Returns false only when the PNG cannot be written; missing pictures raise missing_ but do not
// fail the call.
bool GameScreenPreview::write(const Json& stage, int windowWidth, int windowHeight, const std::string& lang,
                              const std::string& path)
{
    auto pictures = [this](const std::string& name) { return picture(name); };
    ScreenBuilder builder(frames_, pictures, lang, missing_);
    int carCount = std::clamp(intOf(stage, "numberOfPlatform"), 1, 4);
    // One builder makes both trees from the same window size, so W below holds for both.
    ScreenBuilder::Screen shut = builder.build(stage, windowWidth, windowHeight, 0, false);
    ScreenBuilder::Screen open = builder.build(stage, windowWidth, windowHeight, carCount - 1, true);
    double W = builder.layoutWidth(), s = windowHeight / 1536.0;

    const double margin = 24, caption = 34;
    double panelsWidth = 2.0 * windowWidth + margin;
    double endWidth = 300 * windowHeight / 768.0;
    // Fits four cars and both end pieces into the width of the two panels. For 1365x768 that is
    // 2754 / (5460 + 600), about 0.454, so the strip is about 349 high and the sheet 2802 by 1257.
    double stripScale = panelsWidth / (4 * W + 2 * endWidth);
    double stripHeight = windowHeight * stripScale;
    int sheetWidth = static_cast<int>(panelsWidth + 2 * margin);
    int sheetHeight =
        static_cast<int>(margin + caption + windowHeight + margin + caption + stripHeight + margin);
    Canvas sheet(sheetWidth, sheetHeight);
    sheet.verticalGradient(0, 0, sheetWidth, sheetHeight, Rgba::hex("#b5deec"), Rgba::hex("#b5deec"));
    cairo_t* cr = sheet.cr();
    TextStyle title{20, Rgba::hex("#062d53"), true, 0.0};
    std::string name = textOf(stage, "stationName_en");
    std::string head = "Stage " + textOf(stage, "stationID") + " " + name + ": trainID " +
                       textOf(stage, "trainID") + ", " + std::to_string(carCount) + " car(s), platDoor " +
                       textOf(stage, "platDoor") + ", floor " + textOf(stage, "floorID") + ", view " +
                       textOf(stage, "view") + ", topText " + textOf(stage, "topText") + ", " +
                       std::to_string(windowWidth) + "x" + std::to_string(windowHeight) + " (" + lang + ")";
    sheet.text(head + "  |  car 1, doors shut", margin, margin, windowWidth, caption, title);
    sheet.text("car " + std::to_string(carCount) + ", doors open, boarding", margin * 2 + windowWidth, margin,
               windowWidth, caption, title);
    double panelBottom = margin + caption + windowHeight;
    drawInto(cr, *shut.root, margin, panelBottom, windowWidth, windowHeight, 1);
    drawInto(cr, *open.root, margin * 2 + windowWidth, panelBottom, windowWidth, windowHeight, 1);
    for (double left : {margin, margin * 2 + windowWidth}) {
        // 880 units is the height from which addPeople starts to shrink the passengers inside the
        // train.
        guide(cr, left, panelBottom, windowWidth, 880 * s, 1);
    }
    double stripTop = panelBottom + margin + caption;
    sheet.text("the whole platform, train at rest (cars 1 to 4; the end piece always at 4 W)", margin,
               panelBottom + margin, panelsWidth, caption, title);
    // The strip draws the platform node alone, without the train map, wall and board. Its x is
    // overwritten to make room for the left end piece, which reaches below 0, so this must come
    // after the first panel is drawn.
    shut.platform->x = endWidth;
    drawInto(cr, *shut.platform, margin, stripTop + stripHeight, panelsWidth, stripHeight, stripScale);
    // Marks the edges of all four car places, also when the platform has fewer cars.
    for (int i = 0; i <= 4; ++i) {
        double x = margin + (endWidth + i * W) * stripScale;
        sheet.line(x, stripTop, x, stripTop + stripHeight, Rgba{1, 0, 0.4, 0.7}, 1.5);
    }
    fs::create_directories(fs::path(path).parent_path());
    if (cairo_surface_write_to_png(sheet.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contentgen: cannot write the game screen preview %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace contentgen
