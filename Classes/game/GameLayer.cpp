// Construction of the game screen: layout, atlases, the platform and train of
// every car, the train map, the status board and the buttons; and clean-up.
#include "game/GameLayer.h"

#include <cmath>
#include <functional>

#include "audio/AudioEngine.h"
#include "base/Array.h"
#include "base/Assert.h"
#include "base/Create.h"
#include "base/Dictionary.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/OrderedSet.h"
#include "base/String.h"
#include "data/LanguageFrameName.h"
#include "data/LineData.h"
#include "game/Game.h"
#include "game/GameExits.h"
#include "game/StageLook.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "text/Label.h"

using namespace engine;

namespace {

// Borrowed, not retained: scene() sets it before initWithStation() runs, so code called during the
// set-up can already reach the screen through sharedGame(). The destructor clears it, but just
// when it still points at the layer being destroyed.
GameLayer* sharedGameLayer = nullptr;

const char* const preloadedEffects[] = {
    "close_door_button.mp3",
    "train_departure_pa_1.mp3",
    "train_departure_pa_2.mp3",
    "click.mp3",
    "cannot_close_door.mp3",
    "close_door_alert.mp3",
    "click2.mp3",
    "clean.mp3",
    "train_arrival_1.mp3",
    "train_arrival_2.mp3",
    "train_arrival_3.mp3",
    "train_arrival_4.mp3",
    "train_arrival_pa.mp3",
};

// The order fixes the indices in faceIcons: buildBoard() makes entry 0 the parent sprite and lays
// entries 1 to 3 over it, transparent at first.
const char* const faceFrames[] = {"icon_happyface.png", "icon_smileface.png", "icon_normalface.png",
                                   "icon_madface.png"};

// Width in the parent's coordinates, scaling included. A null node counts as 0, so a layout chain
// goes on when a picture is missing.
float widthOf(const Node* node)
{
    return node ? node->getBoundingBox().size.width : 0;
}

float heightOf(const Node* node)
{
    return node ? node->getBoundingBox().size.height : 0;
}

// The stage keys the screen needs may be missing from a damaged bundle: 0 then.
int stationInt(const Dictionary* settings, const char* key)
{
    const String* value = settings ? settings->valueForKey(key) : nullptr;
    return value ? value->intValue() : 0;
}

// Accepts null, so the result of frameSprite() or spriteOf() can be passed on without a check;
// addTo() does the same for the adding.
void place(Node* node, Vec2 anchor, Vec2 position)
{
    if (!node) return;
    node->setAnchorPoint(anchor);
    node->setPosition(position);
}

void addTo(Node* parent, Node* child, int z, int tag = Node::invalidTag)
{
    if (parent && child) parent->addChild(child, z, tag);
}

}  // namespace

// Returns null when the scene cannot be made, and an empty scene when the layer cannot. The result
// of initWithStation() is not looked at. `exits` is kept by address, so it must outlive the layer.
Scene* GameLayer::scene(LineData* line, GameExits& exits)
{
    Scene* scene = Scene::create();
    GameLayer* layer = GameLayer::create();
    if (!scene || !layer) return scene;
    sharedGameLayer = layer;
    layer->initWithStation(line, exits);
    scene->addChild(layer, 0);
    return scene;
}

GameLayer* GameLayer::create()
{
    return createObject<GameLayer>();
}

GameLayer* GameLayer::sharedGame()
{
    return sharedGameLayer;
}

// Does the base set-up alone, because create() has no line or exits to give; the screen is built
// by initWithStation(), which scene() calls next.
bool GameLayer::init()
{
    return Layer::init();
}

// Scales by height against a design 1536 units high, and narrows the layout to 16:9 in wider
// windows, the surplus becoming a left margin. A 2400 x 1080 window gives scale 0.703, layout
// width 1080 / 0.5625 = 1920 and xOffset 480. A 1024 x 768 window has ratio 0.75, so it keeps its
// width, with scale 0.5 and xOffset 0. The width test guards the division.
GameLayer::Layout GameLayer::layoutFor(Size window)
{
    Layout layout;
    layout.layoutSize = window;
    layout.scale = window.height / 1536.0f;
    if (window.width > 0 && window.height / window.width < 0.5625f) {
        const double width = double(window.height) / 0.5625;
        layout.xOffset = static_cast<float>(double(window.width) - width);
        layout.layoutSize.width = static_cast<float>(width);
    }
    return layout;
}

// The order matters: layout and atlases come before any sprite is made, the model before the
// builders, which ask it for the train, the settings and the car count, and the lists before the
// builders that fill them.
bool GameLayer::initWithStation(LineData* stage, GameExits& screenExits)
{
    exits = &screenExits;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->stopMusic();
    for (const char* effect : preloadedEffects) audio->preloadEffect(effect);

    line = stage;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    stationId = line ? line->stationId : 0;

    Director* director = Director::getInstance();
    winSize = director->getWindowSize();
    pixelScale = director->getWindowSizeInPixels().height / 1536.0f;
    const Layout layout = layoutFor(winSize);
    layoutSize = layout.layoutSize;
    scale = layout.scale;
    xOffset = layout.xOffset;
    log("size %f %f ( %f ) [ %f ] %f %f", winSize.width, winSize.height, director->getContentScaleFactor(),
        scale, layoutSize.width, xOffset);

    // Drops textures nobody holds any more before this screen loads its own, which keeps the two
    // sets from being in memory together.
    TextureCache::getInstance()->removeUnusedTextures();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Atlases added through `atlases` are the ones the destructor's unload() deals with. The two
    // passenger atlases go straight into the frame cache, so they are not part of that.
    atlases.add("ui.plist");
    for (const char* atlas : {"passenger0.plist", "passenger1.plist"}) frames->addSpriteFramesWithFile(atlas);
    atlases.add("staff0.plist");

    // Retained until the destructor. init() receives this screen before its layers, door lamps and
    // buttons are made, so the model cannot place anything on it yet; that waits for
    // initPassenger() below.
    game = retained(Game::create());
    game->init(this, line);
    trainId = game->getTrainId();
    platDoor = stationInt(game->getStationSettings(), "platDoor");
    floorId = stationInt(game->getStationSettings(), "floorID");
    atlases.add(formatText("train%d.plist", trainId));
    atlases.add(formatText("platform%d.plist", platDoor));

    // A layer sits by its bottom-left corner: x selects the car on screen.
    platformLayer = Layer::create();
    place(platformLayer, {0, 0}, {xOffset, 0});
    addChild(platformLayer, 0);
    // Five car widths off to the right until the first train is called in.
    trainLayer = Layer::create();
    place(trainLayer, {0, 0}, {5 * layoutSize.width, 0});
    // As a child of the platform layer, the train moves along when the platform is shifted to show
    // another car. Its own x is then just its distance from the platform.
    platformLayer->addChild(trainLayer, 0);

    // -1 stands for no button, since 0 is a real index, that of the first car.
    heldButton = -1;
    heldTouchId = 0;
    currentCar = 0;
    paused = false;
    // These lists must outlive this call, so each is retained here and given back by
    // releaseAndClear() in the destructor. Other methods address the arrays by index, so the order
    // in which the builders add to them counts.
    doorLeaves = retained(Array::create());
    doorLamps = retained(Array::create());
    staffIcons = retained(Array::create());
    faceIcons = retained(Array::create());
    buttons = retained(Array::create());
    dragArrows = retained(OrderedSet::create());
    litterSprites = retained(OrderedSet::create());
    closeArrow = nullptr;

    buildCars();
    buildTrainMap();
    buildBoard();

    // Comes after the builders, so that the layers for passengers and the lamps that give the door
    // positions exist. Updates are scheduled after that, so the first one finds a complete screen.
    game->initPassenger();
    scheduleUpdate();
    log("init ok");
    exits->preloadPictures();
    return true;
}

// Actions are stopped first, then the lists and the model are released, then the children removed.
// The atlases and unused textures go last, because a texture still held by a sprite does not count
// as unused.
GameLayer::~GameLayer()
{
    log("release gamelayer");
    AudioEngine::getInstance()->stopAllEffects();
    // Another screen may have been made since; it stays the shared one.
    if (sharedGameLayer == this) sharedGameLayer = nullptr;
    if (platformLayer) platformLayer->stopAllActions();
    if (trainLayer) trainLayer->stopAllActions();
    // Walks the addresses of the members, so that releaseAndClear() clears the member itself and
    // not a copy. A list can still be null when the layer was made but initWithStation() did not
    // run, as when scene() gets no scene.
    for (Array** list : {&doorLeaves, &doorLamps, &staffIcons, &faceIcons, &buttons}) {
        if (!*list) continue;
        for (Ref* object : **list) static_cast<Node*>(object)->stopAllActions();
        releaseAndClear(*list);
    }
    if (litterSprites) {
        for (Ref* object : *litterSprites) static_cast<Node*>(object)->stopAllActions();
        releaseAndClear(litterSprites);
    }
    releaseAndClear(dragArrows);
    releaseAndClear(highlighted);
    releaseAndClear(game);
    removeAllChildren(true);
    atlases.unload();
    TextureCache::getInstance()->removeUnusedTextures();
}

// Callers treat a null result in two ways. Where the sprite has an index or is used further on,
// they put an empty Sprite in its place; plain decoration is left out by place() and addTo().
Sprite* GameLayer::frameSprite(const std::string& name)
{
    // A missing frame has raised the engine's assertion; the screen goes on without it.
    return Sprite::createWithSpriteFrameName(name);
}

namespace {

// A picture file shared by every car; null, after an assertion, when missing.
Texture* pictureTexture(const std::string& file)
{
    Texture* texture = TextureCache::getInstance()->addImage(file);
    ENGINE_ASSERT(texture, "Invalid picture file: %s", file.c_str());
    return texture;
}

// Each call makes a new sprite over the same texture, so the cars share one loaded picture; null
// is passed through.
Sprite* spriteOf(Texture* texture)
{
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}

}  // namespace

// Works from the top down within each car: the height of the top text gives gateY, and gateY
// places the gate, the floor, the door leaves and the lamps. The lists grow car by car: eight
// entries per car in doorLeaves, two in doorLamps. The gate leaves of car 1 thus begin at
// doorLeaves index 8, and its lamps are 2 and 3.
void GameLayer::buildCars()
{
    const float W = layoutSize.width;
    const float H = layoutSize.height;
    const float s = scale;
    const StageLook look = StageLook::of(game->getStationSettings(), stationId, trainId);
    const int topTextId = look.topTextId;
    const int viewId = look.viewId;
    Texture* floorTexture = pictureTexture(formatText("platform/floor%d.png", floorId));
    Texture* viewTexture = pictureTexture(formatText("platform/view%d.png", viewId));
    Texture* topTextTexture =
        pictureTexture(LanguageFrameName::resolvePicture(formatText("platform/toptext%d.png", topTextId)));

    const std::string bodyFrame = formatText("train_0%db.png", trainId);
    const std::string couplingFrame = formatText("connection%d.png", trainId);
    const std::string gateFrame = formatText("platform_gate_%d.png", platDoor);
    const std::string gateLeftFrame = formatText("platform_gate_%da.png", platDoor);
    const std::string gateRightFrame = formatText("platform_gate_%db.png", platDoor);
    const std::string trainDoorLeftFrame = formatText("traindoor_0%da.png", trainId);
    const std::string trainDoorRightFrame = formatText("traindoor_0%db.png", trainId);
    const std::string& statusFrame = look.statusBoardFrame;

    // Anchored at its top right corner on x = 0, so it lies to the left of the first car. Its twin
    // below is mirrored about the same anchor by the scale of -1 and therefore extends to the
    // right from 4 * W.
    Sprite* end = frameSprite(formatText("train_0%da.png", trainId));
    place(end, {1, 1}, {0, H});
    addTo(trainLayer, end, 1999);
    Sprite* farEnd = frameSprite(formatText("train_0%da.png", trainId));
    place(farEnd, {1, 1}, {4 * W, H});
    if (farEnd) farEnd->setScaleX(-1);
    addTo(trainLayer, farEnd, 1999);

    // A door leaf keeps its closed x in its tag; the door animations move it from there.
    auto addLeaf = [this](const std::string& frame, float x, float y, Node* parent, int z) {
        Sprite* leaf = frameSprite(frame);
        // The lamps and the model read open and shut off the leaves' moves:
        // a leaf without its picture still moves, unseen.
        if (!leaf) leaf = Sprite::create();
        // Rounded down so that the closed x kept for the leaf and its actual position are the same
        // whole number. At scale 0.5 the first gate leaf falls on 257.5 and is put at 257.
        const float shutX = std::floor(x);
        place(leaf, {0, 1}, {shutX, y});
        setClosedX(leaf, shutX);
        parent->addChild(leaf, z);
        doorLeaves->addObject(leaf);
        return leaf;
    };
    auto addLamp = [this, viewId, s](float x, float gateY) {
        Sprite* lamp = frameSprite("lampoff.png");
        if (!lamp) {
            // The model reads the door x off the lamps: keep the place without the picture.
            lamp = Sprite::create();
        }
        place(lamp, {0.5f, 0}, {x, gateY - 44 * s});
        // Hidden, not left out: getDoorX() still needs the position, and the lamp numbering must
        // not shift.
        if (viewId != 0) lamp->setVisible(false);
        platformLayer->addChild(lamp, 3);
        doorLamps->addObject(lamp);
    };

    // A window wider than 16:9 shows the platform left of the first car in
    // its margin: that stretch gets the station's backdrop, without doors.
    const int firstSection = xOffset > 0 ? -1 : 0;
    for (int i = firstSection; i < game->getCarCount(); ++i) {
        const float x = i * W;
        Sprite* view = spriteOf(viewTexture);
        place(view, {0, 1}, {x, H - 50 * s});
        addTo(platformLayer, view, -1);

        Sprite* topText = spriteOf(topTextTexture);
        place(topText, {0, 1}, {x, H});
        if (topText && topTextId == 0) topText->setVisible(false);
        addTo(platformLayer, topText, 2);
        // The height counts even when the text was hidden just above, so the gate stays at the
        // same place either way. With no picture the height is 0 and the gate starts from the top
        // edge.
        const float topTextBottom = H - heightOf(topText);

        Sprite* gate = frameSprite(gateFrame);
        const float gateY = topTextBottom + 14 * s;
        place(gate, {0, 1}, {x, gateY});
        addTo(platformLayer, gate, 3);

        Sprite* floorSprite = spriteOf(floorTexture);
        // The floor's top edge is tucked 28 design units up behind the lower edge of the gate,
        // which is drawn above it (z 3 over z 1), so no gap shows between them.
        place(floorSprite, {0, 1}, {x, 28 * s + gateY - heightOf(gate)});
        addTo(platformLayer, floorSprite, 1);
        // The margin section ends here, before anything is added to doorLeaves or doorLamps, so
        // their index 0 belongs to car 0.
        if (i < 0) continue;

        Sprite* body = frameSprite(bodyFrame);
        place(body, {0, 1}, {x, H});
        addTo(trainLayer, body, 1999);
        if (i > 0) {
            Sprite* coupling = frameSprite(couplingFrame);
            place(coupling, {0, 1}, {x, H});
            addTo(trainLayer, coupling, 1999);
        }

        for (int door = 0; door < 2; ++door) {
            const float leafX = x + (door == 0 ? 515 : 1398) * s;
            Sprite* left = addLeaf(gateLeftFrame, leafX, gateY, platformLayer, 2);
            // Placed by the real width of the left leaf, less 2 design units so that the closed
            // leaves overlap slightly. The lamp then goes on the right leaf's left edge, the seam
            // in the middle of the doorway, and that x is what getDoorX() reports.
            const float rightX = left ? left->getPosition().x + widthOf(left) - 2 * s : std::floor(leafX);
            Sprite* right = addLeaf(gateRightFrame, rightX, gateY, platformLayer, 2);
            addLamp(right ? right->getPosition().x : std::floor(rightX), gateY);
        }
        // A separate loop on purpose: in doorLeaves the four gate leaves of a car come first, then
        // its four train leaves. Merging the loops would mix them and change the indices. These
        // leaves belong to the train layer, so they travel with the train.
        for (int door = 0; door < 2; ++door) {
            const float leafX = x + (door == 0 ? 566 : 1450) * s;
            Sprite* left = addLeaf(trainDoorLeftFrame, leafX, gateY - 5 * s, trainLayer, 2000);
            const float rightX = left ? left->getPosition().x + widthOf(left) - 2 * s : std::floor(leafX);
            addLeaf(trainDoorRightFrame, rightX, gateY - 5 * s, trainLayer, 2000);
            Sprite* status = frameSprite(statusFrame);
            place(status, {0, 1}, {std::floor(x + (door == 0 ? 542 : 1426) * s), gateY});
            // At z 1 the board lies behind the car body (1999) and the train's door leaves (2000).
            // These numbers rank nodes inside the train layer; the layer as a whole is at 0 in the
            // platform layer, behind the gates.
            addTo(trainLayer, status, 1);
        }
    }
}

// Lays the car buttons from right to left, each one's right edge on the left edge of the one
// before, and inserts each at the front of `buttons`. The first one laid is therefore the last
// car, and the last one laid, at the far left, is car 0.
void GameLayer::buildTrainMap()
{
    const float s = scale;
    const std::string carFrame = formatText("small_train_0%dd.png", trainId);
    const std::string underlayFrame = formatText("small_train_0%db.png", trainId);
    const StageLook look = StageLook::of(game->getStationSettings(), stationId, trainId);
    const bool isRailcar = look.isRailcar();
    Size probe;
    // The lookup is tested first so that a missing frame just leaves the size at 0.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(carFrame))
        probe = Sprite::createWithSpriteFrame(frame)->getContentSize();
    const float cw = probe.width;
    const float ch = probe.height;
    // Leaves room for four cars starting at 326 design units, 15 short of the wall's right edge,
    // which covers the join. With scale 0.5 and cars 200 wide, x0 is 163 + 800 = 963, and the
    // cars' left edges are 763, 563, 363 and 163.
    const float x0 = 341 * s - 15 * s + 4 * cw;
    Rect running{{x0, 1}, {1, 1}};

    for (int j = 0; j < carButtonCount; ++j) {
        Sprite* car = nullptr;
        Sprite* underlay = nullptr;
        if (isRailcar && (j == 0 || j == carButtonCount - 1)) {
            car = frameSprite(look.cabFrame);
            underlay = frameSprite(look.cabUnderlayFrame);
            if (j == 0) {
                if (car) car->setFlipX(true);
                if (underlay) underlay->setFlipX(true);
                // A cab may be wider than a middle car. Moving the start right by the difference
                // keeps its left edge at x0 - cw, where the next car joins: a cab 260 wide beside
                // cars of 200 ends 60 past x0.
                running.origin.x += widthOf(car) - cw;
            }
        } else {
            car = frameSprite(carFrame);
            underlay = frameSprite(underlayFrame);
        }
        // A car button must exist for the map's indices; without its picture it is empty.
        if (!car) car = Sprite::create();
        place(car, {1, 0}, {running.getMinX(), 0});
        // This is the button of car 0, the car that currentCar starts on; its own picture begins
        // transparent.
        if (j == carButtonCount - 1) car->setOpacity(0);
        addChild(car, 1999);
        running = car->getBoundingBox();
        buttons->insertObject(car, 0);
        place(underlay, {0, 0}, {0, 0});
        addTo(car, underlay, -1);

        // The leftmost button may be a wider cab that sticks out to the left. Its icons move right
        // by the extra width, 60 for a cab of 260 against 200, and so keep the place they have on
        // the other cars. The cab at the right end sticks out the other way and needs no shift.
        const float dx = j == carButtonCount - 1 ? car->getContentSize().width - cw : 0;
        struct Child {
            const char* frame;
            Vec2 position;
            int z, tag;
            std::uint8_t opacity;
        };
        // The tags are how carIcon() finds these sprites later; 9, the hurry icon, is the one
        // Game::genRushPassenger() passes to iconFlashOn(). Of the six, just the first box starts
        // visible, the others wait at opacity 0.
        const Child children[] = {
            {"icon_hurry-06.png", {cw / 2 + dx, ch / 2 + 30 * s}, 5, 9, 0},
            {"icon_doorclose.png", {3 * cw / 4 + dx, ch / 2 + 30 * s}, 5, 8, 0},
            {"icon_qmcircle.png", {cw / 4 + dx, ch / 2 + 30 * s}, 5, 10, 0},
            {"trainbox1.png", {cw / 2 + dx, ch / 2 - 10 * s}, 6, 11, 255},
            {"trainbox2.png", {cw / 2 + dx, ch / 2 - 10 * s}, 6, 12, 0},
            {"trainbox3.png", {cw / 2 + dx, ch / 2 - 10 * s}, 6, 13, 0},
        };
        Sprite* fullBox = nullptr;
        for (const Child& child : children) {
            Sprite* sprite = frameSprite(child.frame);
            if (!sprite) continue;
            // Icons are centred on their point, while the boxes (tags 11 to 13) hang from it by
            // the top edge, so that boxes of different heights still line up at the top.
            place(sprite, child.tag >= 11 ? Vec2{0.5f, 1} : Vec2{0.5f, 0.5f}, child.position);
            sprite->setOpacity(child.opacity);
            car->addChild(sprite, child.z, child.tag);
            if (child.tag == 13) fullBox = sprite;
        }
        Label* load = Label::create("0%", "Arial Bold", 56 * s);
        load->setColor({0, 0, 0});
        // The load figure is centred in the box tagged 13. Without that picture an empty rectangle
        // at the same hanging point takes its place, so the label still lands on the car.
        const Rect box = fullBox ? fullBox->getBoundingBox() : Rect{{cw / 2 + dx, ch / 2 - 10 * s}, {0, 0}};
        place(load, {0.5f, 0.5f}, {box.getMidX(), box.getMidY()});
        car->addChild(load, 7, 20);
    }

    // Has to follow the loop, because it fades the buttons together with the icons already
    // attached to them.
    showAbsentCars();
    if (isRailcar) return;
    running = Rect{{x0 - 6 * s, 1}, {1, 1}};
    const std::string trackFrame = formatText("small_train_0%de.png", trainId);
    while (running.getMaxX() <= winSize.width) {
        Sprite* track = frameSprite(trackFrame);
        // A piece without width would not move `running` forward and the loop would not end, so it
        // stops here just as it does for a missing picture.
        if (!track || widthOf(track) <= 0) break;
        place(track, {0, 0}, {running.getMaxX(), 0});
        addChild(track, 1999);
        running = track->getBoundingBox();
    }
}

void GameLayer::showAbsentCars()
{
    // The map always has four car buttons; those beyond the stage's cars are
    // shown faded and empty, so a player sees which cars the train has.
    std::function<void(Node*)> fade = [&](Node* node) {
        if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            sprite->setColor({150, 160, 170});
            // Sprites at opacity 0 stay there; raising them to 110 would make the hidden icons and
            // boxes appear.
            if (sprite->getOpacity() > 0) sprite->setOpacity(110);
        }
        for (Node* child : node->getChildren()) fade(child);
    };
    // Starts at the first index the train has no car for: with three cars just button 3 is faded,
    // with four none.
    for (int car = game->getCarCount(); car < carButtonCount; ++car) {
        Sprite* button = buttonAt(car);
        if (!button) continue;
        if (Node* load = button->getChildByTag(20)) load->setVisible(false);
        fade(button);
    }
}

void GameLayer::buildBoard()
{
    const float s = scale;
    const float Ww = winSize.width;
    const float Wh = winSize.height;

    Sprite* wall = spriteOf(
        pictureTexture(LanguageFrameName::resolvePicture(formatText("platform/wall%d.png", stationId))));
    place(wall, {1, 0.5f}, {341 * s, Wh / 2});
    addTo(this, wall, 2000);

    Sprite* board = frameSprite("icon_noticeboard.png");
    if (!board) board = Sprite::create();
    place(board, {0, 1}, {0, Wh});
    addChild(board, 2000);
    const Size boardSize = board->getContentSize();

    timeLabel = Label::create("02:00", "Arial Bold", 56 * s);
    timeLabel->setColor({0, 0, 0});
    place(timeLabel, {1, 0.5f}, {boardSize.width - 40 * s, boardSize.height / 2 - 4 * s});
    board->addChild(timeLabel, 1);

    phaseText = frameSprite("txt_arrivaltime_zh.png");
    if (!phaseText) phaseText = Sprite::create();
    place(phaseText, {1, 0.5f}, {boardSize.width / 2 + 80 * s, boardSize.height / 2 - 8 * s});
    board->addChild(phaseText, 2);

    // The position in staffIcons is the number getStaffIcon() takes. The icon itself starts
    // transparent, with the head as child 1 and the turn text as child 2, also transparent.
    // Centres are 126 design units apart: 80, 206, 332.
    for (int k = 0; k < game->activeStaffCount; ++k) {
        Sprite* icon = frameSprite("icon_staffhead_y.png");
        if (!icon) icon = Sprite::create();
        place(icon, {0.5f, 0.5f}, {80 * s + k * 126 * s, 58 * s});
        icon->setOpacity(0);
        board->addChild(icon, 2002);
        staffIcons->addObject(icon);
        Sprite* head = frameSprite("icon_staffhead.png");
        place(head, {0, 0}, {0, 0});
        addTo(icon, head, 1, 1);
        Sprite* turn = frameSprite("txt_turn_zh.png");
        place(turn, {0.5f, 0.5f}, {icon->getContentSize().width / 2, icon->getContentSize().height / 2});
        if (turn) turn->setOpacity(0);
        addTo(icon, turn, 2, 2);
    }

    Sprite* happy = frameSprite(faceFrames[0]);
    if (!happy) happy = Sprite::create();
    place(happy, {0, 1}, {30 * s, boardSize.height - 34 * s});
    board->addChild(happy, 2002);
    faceIcons->addObject(happy);
    // Children of the first face at its own corner, so they cover it exactly and move with it.
    // Their opacity of 0 leaves the first face as the one seen at the start.
    for (int face = 1; face < 4; ++face) {
        Sprite* other = frameSprite(faceFrames[face]);
        if (!other) other = Sprite::create();
        place(other, {0, 0}, {0, 0});
        other->setOpacity(0);
        happy->addChild(other, 1);
        faceIcons->addObject(other);
    }
    // The caption and the percentage take their height from this box, so they follow the row of
    // the face when its picture changes size.
    const Rect happyBox = happy->getBoundingBox();

    Sprite* caption = frameSprite("txt_board_zh.png");
    place(caption, {0.5f, 0.5f}, {boardSize.width / 2 - 40 * s, happyBox.getMidY() + 8 * s});
    addTo(board, caption, 1);

    percentLabel = Label::create(formatText("%d%%", game->percent()), "Arial Bold", 56 * s * 1.4f);
    percentLabel->setColor({255, 197, 12});
    place(percentLabel, {1, 0}, {boardSize.width - 20 * s, happyBox.getMinY() + 10 * s});
    board->addChild(percentLabel, 1);

    // Buttons by index: 4 hidden (never shown), 5 close door, 6 pause.
    Sprite* hidden = frameSprite("button1.png");
    if (!hidden) hidden = Sprite::create();
    place(hidden, {0.5f, 0}, {170 * s, Wh / 15 * 6});
    // Scale 0 keeps the button out of sight while it still fills its index; leaving it out would
    // move close door and pause down by one.
    hidden->setScale(0);
    addChild(hidden, 2002);
    Sprite* hiddenCaption = frameSprite("buttontext1.png");
    place(hiddenCaption, {0.5f, 0.5f}, {170 * s, Wh / 15 * 6});
    if (hiddenCaption) hiddenCaption->setScale(0);
    addTo(this, hiddenCaption, 2002);

    Sprite* closeDoor = frameSprite("icon_pressed.png");
    if (!closeDoor) closeDoor = Sprite::create();
    // Raising the centre by half the picture's height puts the button's lower edge at 4/15 of the
    // window height, 204.8 for a height of 768. The caption below is centred on that same line.
    place(closeDoor, {0.5f, 0.5f}, {170 * s, Wh / 15 * 4 + closeDoor->getContentSize().height / 2});
    addChild(closeDoor, 2002);
    Sprite* closeCaption = frameSprite("button2_zh.png");
    place(closeCaption, {0.5f, 0.5f}, {170 * s, Wh / 15 * 4});
    addTo(this, closeCaption, 2002);

    Sprite* pause = frameSprite("button_exit.png");
    if (!pause) pause = Sprite::create();
    // Uses the full window width, not the layout width, so the button stays near the right edge of
    // a wide window: at x 2340 when the window is 2400 wide.
    place(pause, {1, 1}, {Ww / 40 * 39, Wh});
    addChild(pause, 2002, 1);

    // The order of these three calls gives the indices 4, 5 and 6, as the car buttons hold 0 to 3.
    buttons->addObject(hidden);
    buttons->addObject(closeDoor);
    buttons->addObject(pause);

    Sprite* waveCaption = frameSprite("txt_trainwave_zh.png");
    place(waveCaption, {0.5f, 0.5f}, {160 * s, 150 * s});
    addTo(this, waveCaption, 2002);
    // trainIndex counts from 0, so the first train of eight reads 1/8.
    trainCountLabel = Label::create(formatText("%d/%d", game->trainIndex + 1, game->getTotalRound()),
                                    "Arial Bold", 56 * pixelScale);
    trainCountLabel->setColor({255, 197, 12});
    place(trainCountLabel, {0.5f, 0.5f}, {160 * s, 90 * s});
    addChild(trainCountLabel, 2002);
}

// Climbs to the topmost ancestor, starting from the parent; null while the layer has not been
// added to anything.
Node* GameLayer::ownScene() const
{
    Node* node = getParent();
    while (node && node->getParent()) node = node->getParent();
    return node;
}

// Indices 0 to 3 are the cars from left to right, then come the three buttons added by
// buildBoard(). The index is cast to an unsigned type, so callers must not pass a negative one;
// carIcon() checks its range beforehand.
Sprite* GameLayer::buttonAt(int index) const
{
    return buttons ? buttons->objectAtIndex<Sprite>(static_cast<std::size_t>(index)) : nullptr;
}

// Null for a car outside the map, for an icon whose picture was missing when the map was built,
// and for a child that is not a Sprite.
Sprite* GameLayer::carIcon(int car, int tag) const
{
    Sprite* button = car >= 0 && car < carButtonCount ? buttonAt(car) : nullptr;
    return button ? dynamic_cast<Sprite*>(button->getChildByTag(tag)) : nullptr;
}

Node* GameLayer::getPlatformLayer() const
{
    return platformLayer;
}

Node* GameLayer::getTrainLayer() const
{
    return trainLayer;
}

// The index is 2 * car + door, the numbering Game uses with doorX(): 3 is the second door of car
// 1. The x is in platform layer coordinates, so it stays the same when the platform is moved to
// show another car. Without a lamp the answer is 0, which cannot be told from a real position.
float GameLayer::getDoorX(int doorIndex) const
{
    Node* lamp = doorLamps && doorIndex >= 0
                     ? doorLamps->objectAtIndex<Node>(static_cast<std::size_t>(doorIndex))
                     : nullptr;
    return lamp ? lamp->getPosition().x : 0;
}

Sprite* GameLayer::getStaffIcon(int index) const
{
    return staffIcons && index >= 0 ? staffIcons->objectAtIndex<Sprite>(static_cast<std::size_t>(index))
                                    : nullptr;
}

// Uses the same rule as Game::checkDoor(), so the screen and the model agree on who blocks a door;
// nobody in the doorway means not blocked.
bool GameLayer::isBlockingDoorway(const Passenger* passenger)
{
    return passenger && Game::isBlocking(passenger);
}
