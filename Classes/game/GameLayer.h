// GameLayer: the screen of one game: one stage played until its last train
// has left or the game times out. It owns the model (`game`), builds the
// platform, the train, the train map, the status board and the buttons, feeds
// the frame tick into the model, turns touches into model calls, animates the
// doors and trains when the model asks, pauses, and hands the result over.
// Every sprite belongs to the node tree; the arrays and sets below retain the
// sprites they list so that taking one off the tree never leaves them dangling.
// The one screen alive is `sharedGame()`. It reaches the screens it leads to
// (main menu, result, notice) through the GameExits it is given, borrowed.
//
// Sources by duty: GameLayer.cpp (construction, layout, clean-up),
// GameLayerUpdate.cpp (the frame), GameLayerTouch.cpp (touches and buttons),
// GameLayerTrain.cpp (doors, trains, lamps, icons, litter, sounds),
// GameLayerPause.cpp (pause, resume, the result hand-off), GameLayerKeys.cpp
// (the keyboard and the wheel), GameLayerHighlight.cpp (the keyboard's way to
// passengers and litter), GameLayerSnapshot.cpp (what a player outside the
// game sees).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "game/GameView.h"
#include "scene/Layer.h"
#include "ui/ScreenAtlases.h"

namespace engine {
class Array;
class Label;
class Node;
class OrderedSet;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class Actor;
class Game;
class GameExits;
struct GameSnapshot;
struct TouchCandidate;
class LineData;
class Passenger;

class GameLayer : public engine::Layer, public GameView {
public:
    // Indices into `buttons`.
    static constexpr int carButtonCount = 4;
    static constexpr int hiddenButton = 4;
    static constexpr int closeDoorButton = 5;
    static constexpr int pauseButton = 6;

    // What the screen's sprites keep in their node tag, asked by name: a
    // button is lit (flashing: pressing it acts); a litter sprite holds the
    // touch that picked it up (0 while it lies); a drag arrow holds the touch
    // that draws it; a door leaf holds the x at which it is closed.
    static bool isLit(const engine::Node* button) { return button->getTag() == 1; }
    static void setLit(engine::Node* button, bool isLit) { button->setTag(isLit ? 1 : 0); }
    static int pickingTouch(const engine::Node* litter) { return litter->getTag(); }
    static bool isPickedUp(const engine::Node* litter) { return pickingTouch(litter) != 0; }
    static void setPickingTouch(engine::Node* litter, int touchId) { litter->setTag(touchId); }
    static int drawingTouch(const engine::Node* arrow) { return arrow->getTag(); }
    static void setDrawingTouch(engine::Node* arrow, int touchId) { arrow->setTag(touchId); }
    static float closedX(const engine::Node* leaf) { return static_cast<float>(leaf->getTag()); }
    static void setClosedX(engine::Node* leaf, float x) { leaf->setTag(static_cast<int>(x)); }

    // A new scene holding a new game screen of the stage, leading on through
    // `exits`; the screen is the shared one from here on.
    static engine::Scene* scene(LineData* line, GameExits& exits);
    static GameLayer* create();
    // The game screen alive, or null.
    static GameLayer* sharedGame();

    bool init() override;
    // Builds the screen of the stage; false only when the layer cannot be made.
    bool initWithStation(LineData* line, GameExits& exits);
    ~GameLayer() override;

    // The layout for a window: the width of one car's section is the window
    // width limited to 16:9 of the height; what is left over is `xOffset`.
    struct Layout {
        engine::Size layoutSize;
        float xOffset = 0;
        float scale = 0;
    };
    static Layout layoutFor(engine::Size window);

    // What the model reads of the screen.
    Game* getGame() const override { return game; }
    engine::Size getLayoutSize() const override { return layoutSize; }
    float getScale() const override { return scale; }
    engine::Node* getPlatformLayer() const override;
    engine::Node* getTrainLayer() const override;
    float getDoorX(int doorIndex) const override;
    bool isDoorsShownOpen() const override { return doorsShownOpen; }
    engine::Sprite* getStaffIcon(int index) const override;

    // The frame (GameLayerUpdate.cpp).
    void update(float dt) override;
    // The seconds until the doors shut on the close-door button, once pressed.
    engine::Label* getDepartureLabel() const { return departureLabel; }

    // Touches and buttons (GameLayerTouch.cpp).
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch*>& touches) override;
    void clickedButtonAction(int index);
    void releaseButtonAction();
    // A touch location in the platform layer's space (the car on screen and
    // the margin of a window wider than 16:9 taken into account).
    engine::Vec2 platformPoint(engine::Vec2 windowPoint) const;

    // The keyboard and the wheel (GameLayerKeys.cpp): Space or Enter press the
    // close-door button, Left, Right and 1 to 4 tap the train map, P and the
    // back key press the pause button; one notch of the wheel is one car.
    bool keyPressed(engine::Key key) override;
    void keyBackClicked() override;
    bool wheelScrolled(float notches, const engine::Vec2& location) override;

    // The keyboard's highlight (GameLayerHighlight.cpp): Tab moves it over
    // the misbehaving passengers and the litter on screen, then the waiting
    // passengers, nearest the middle first; with it shown, Space or Enter
    // act on it as a tap would and Shift with left or right moves a waiting
    // passenger to the next queue as a drag would. The pointer hides it.
    void pointerMoved(const engine::Vec2& location) override;
    // What the highlight is on (a Passenger or a litter sprite) while it
    // shows, else null.
    engine::Node* getHighlighted() const { return highlightFrame ? highlighted : nullptr; }
    // Its frame, a child of the platform layer, or null.
    engine::Node* getHighlightFrame() const { return highlightFrame; }

    // Doors, trains and alerts (GameLayerTrain.cpp).
    void trainComing() override;
    void trainLeaving() override;
    void openDoors() override;
    void closeDoors() override;
    void checkDoor();
    void buttonFlashOn(int index);
    // The close-door button flashes.
    void doorClosingAlert() override;
    void buttonFlashOff(int index);
    void iconFlashOn(int car, int tag, const char* sound) override;
    void iconFlashOff(int car, int tag);
    void addLittering(Actor* actor) override;
    // Call-back targets: `data` is a string naming the sound.
    void playSound(engine::Node* node, engine::Ref* data);
    void removeSprite(engine::Node* node);

    // What a player outside the game sees now (GameLayerSnapshot.cpp).
    GameSnapshot snapshot() const;

    // Pause, resume and the result (GameLayerPause.cpp).
    void gamePause() override;
    // Also the callback of the pause overlay and of the bylaw notice.
    void gameResume(engine::Ref* sender = nullptr);
    void gamePauseLayer();
    void showResult() override;
    // The pause overlay's End: the game stops where it is, counts for
    // nothing, and the main menu follows.
    void quitToMainMenu();

    // What the application, the tests and the benchmarks read of the screen.
    bool isPaused() const { return paused; }
    // The game has ended or been left: later presses of the result hand-off
    // and frames of the update do nothing.
    bool hasEnded() const { return ended; }
    int getCurrentCar() const { return currentCar; }
    float getXOffset() const { return xOffset; }
    // The button a touch holds (an index into the buttons, -1 for none) and
    // that touch's id (0 for none).
    int getHeldButton() const { return heldButton; }
    int getHeldTouchId() const { return heldTouchId; }
    // The buttons by index (the constants above), the door lamps (two per
    // car) and the drag arrows shown.
    const engine::Array* getButtons() const { return buttons; }
    const engine::Array* getDoorLamps() const { return doorLamps; }
    const engine::OrderedSet* getDragArrows() const { return dragArrows; }
    engine::Label* getTimeLabel() const { return timeLabel; }
    // The arrow beside the flashing close-door button, or null.
    engine::Sprite* getCloseArrow() const { return closeArrow; }

private:
    Game* game = nullptr;  // owned
    engine::Size layoutSize;
    engine::Size winSize;
    engine::Array* doorLeaves = nullptr;          // of Sprite, retained; closedX()
    engine::Array* doorLamps = nullptr;           // of Sprite, retained; two per car
    engine::Array* staffIcons = nullptr;          // of Sprite, retained
    engine::Array* faceIcons = nullptr;           // of Sprite, retained: happy, smile, normal, mad
    engine::OrderedSet* dragArrows = nullptr;     // of Sprite, retained; drawingTouch()
    engine::OrderedSet* litterSprites = nullptr;  // of Sprite, retained; pickingTouch()
    engine::Layer* platformLayer = nullptr;       // child
    int stationId = 0;
    float scale = 0;
    float pixelScale = 0;
    engine::Layer* trainLayer = nullptr;  // child of the platform layer
    bool doorsShownOpen = false;
    bool areLampsLit = false;  // the lamps show "lampon.png"; off while they flash
    int trainId = 0;
    bool paused = false;
    LineData* line = nullptr;             // borrowed from the catalogue
    std::map<int, int> touchStartX;       // touch id -> start x, for swipes
    engine::Sprite* phaseText = nullptr;  // child of the notice board
    engine::Label* timeLabel = nullptr;
    engine::Label* percentLabel = nullptr;
    engine::Label* trainCountLabel = nullptr;
    engine::Array* buttons = nullptr;  // of Sprite, retained
    int heldButton = -1;
    int heldTouchId = 0;
    int currentCar = 0;
    float nextRefreshTime = 0;
    int phase = 0;
    int platDoor = 0;
    int floorId = 0;
    engine::Sprite* closeArrow = nullptr;  // child, or null
    unsigned alertSoundId = 0;
    float xOffset = 0;

    // Set once the game has ended or been left (hasEnded()).
    bool ended = false;

    GameExits* exits = nullptr;  // borrowed: lasts for the process
    // The screen's own atlases (the buttons, the staff, this stage's train and
    // platform), unloaded as it is cleaned up; the passengers' are shared.
    ScreenAtlases atlases;

    // Construction (GameLayer.cpp).
    void buildCars();
    void buildTrainMap();
    void showAbsentCars();
    void buildBoard();
    // The sprite of a frame, or null after the engine's assertion.
    engine::Sprite* frameSprite(const std::string& name);
    // The scene this screen belongs to (not the running one, which during a
    // transition is the transition).
    engine::Node* ownScene() const;
    engine::Sprite* buttonAt(int index) const;
    engine::Sprite* carIcon(int car, int tag) const;
    // Whether the passenger in a doorway (or none) keeps the door from closing.
    static bool isBlockingDoorway(const Passenger* passenger);

    // Doors (GameLayerTrain.cpp): the seconds until the doors shut, shown on
    // the close-door button from its press on.
    void startDepartureCountdown(float seconds);
    void updateDepartureCountdown(float dt);

    // The frame (GameLayerUpdate.cpp).
    void updateTimeDisplay();
    void updateDepths();
    void updateLamps();
    void refreshStatus(const bool (&questionFlags)[4]);

    // Touches (GameLayerTouch.cpp).
    void beginTouch(engine::Touch* touch, std::vector<TouchCandidate>& candidates);
    bool endTouch(engine::Touch* touch, int& slide, bool& rightward);
    void removeDragArrow(int touchId);
    bool callStaffTo(Passenger* passenger);
    void setCarButtonsAdditive(bool additive);
    void springBack(engine::Sprite* button);
    void releaseDelayed(engine::Node* node, engine::Ref* data);

    // Keys (GameLayerKeys.cpp).
    void tapCarButton(int car);
    void pressCloseDoorButton();
    // Notches of the wheel not yet turned into a car.
    float wheelTravel = 0;
    engine::Label* departureLabel = nullptr;  // child of the close-door button, or null
    float departureLeft = 0;

    // Pause (GameLayerPause.cpp).
    void setFrozen(bool frozen);

    // The highlight (GameLayerHighlight.cpp).
    enum class Highlightable { none, misbehaving, litter, waiting };
    // What the node is to the highlight now.
    Highlightable highlightKind(const engine::Node* node) const;
    // What Tab steps through, in its order.
    std::vector<engine::Node*> highlightOrder() const;
    void moveHighlight();
    void clearHighlight();
    // Each frame: the frame follows its target, or goes with it.
    void refreshHighlight();
    // True when the highlighted thing took the press (litter, misbehaviour).
    bool actOnHighlighted();
    bool pushHighlighted(bool toLeft);
    engine::Node* highlighted = nullptr;     // retained while the frame shows
    engine::Node* highlightFrame = nullptr;  // child of the platform layer, or null
};
