// StationSelectScene: the route map. A list of routes on the left, a map
// behind that can be dragged and pinch-zoomed; tapping a route flies the map
// to it and shows its bubble, and an open route's confirm button leads to its
// stages; by keyboard or gamepad a route's title takes the focus and Enter
// (A) chooses it as a tap does. Borrows the catalogue's routes; its bubble,
// map and buttons are children. The drag follows one finger by its id, so a finger that ends or
// is cancelled anywhere (focus loss cancels) frees the map again.
#pragma once

#include <cstdint>

#include "base/Geometry.h"
#include "ui/BaseLayer.h"
#include "ui/ScreenAtlases.h"
#include "widgets/ListViewDelegate.h"

namespace engine {
class Array;
class Label;
class ListView;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class SpriteButton;
class StationData;

class StationSelectScene : public BaseLayer, public engine::ListViewDelegate {
public:
    static constexpr float smallScale = 0.667f;
    static constexpr int visibleRows = 5;

    // A new scene holding a new route map.
    static engine::Scene* scene();
    static StationSelectScene* create();
    bool init() override;

    void onBtnClick(engine::Ref* sender) override;
    // Pages the list by one row.
    void changePange(bool up);
    void updateCoin();
    // Flies the map to the route and drops the bubble over it.
    void locateStation(StationData* route);
    void endLocation(float dt = 0);
    void removeSprite(engine::Node* node);

    // A route is locked while the emblem total is below its price; the first
    // route never is.
    static bool isRouteLocked(const StationData* route, int emblemTotal);
    // The map's position after a drag to `wanted`, kept inside the limits of
    // its scale (design scale s).
    static engine::Vec2 clampMapPosition(engine::Vec2 wanted, float mapScaleX, float s);

    int numberOfCells(engine::ListView* listView) override;
    engine::ListViewCell* cellForRow(engine::ListView* listView, int row) override;
    void didClickCellAtRow(engine::ListView* listView, int row) override;
    void didScrollToRow(engine::ListView* listView, int row) override;

    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch*>& touches) override;

    engine::Sprite* getMap() const { return map; }
    engine::Sprite* getBubble() const { return bubble; }
    SpriteButton* getConfirmButton() const { return confirmButton; }
    SpriteButton* getBackButton() const { return backButton; }
    SpriteButton* getUpButton() const { return upButton; }
    SpriteButton* getDownButton() const { return downButton; }
    engine::ListView* getListView() const { return listView; }
    StationData* getSelectedRoute() const { return selectedRoute; }
    int getFirstRow() const { return firstRow; }
    int getTouchMode() const { return touchMode; }
    bool isLocating() const { return locating; }

private:
    engine::ListView* listView = nullptr;  // child
    SpriteButton* backButton = nullptr;
    SpriteButton* confirmButton = nullptr;
    engine::Sprite* map = nullptr;  // child
    engine::Label* emblemLabel = nullptr;
    SpriteButton* upButton = nullptr;
    SpriteButton* downButton = nullptr;
    int firstRow = 0;
    engine::Array* routes = nullptr;  // the catalogue's, borrowed
    engine::Sprite* bubble = nullptr;      // child, made on the first row tap
    engine::Sprite* bubbleText = nullptr;  // child of the bubble
    StationData* selectedRoute = nullptr;  // borrowed from the catalogue
    engine::Sprite* listPanel = nullptr;   // child
    engine::Vec2 mapStart;
    engine::Vec2 touchStart1;
    engine::Vec2 touchStart2;
    engine::Vec2 bubbleOffset;
    int touchMode = 0;  // 0 none, 1 dragging, 2 pinching
    std::uint64_t trackedTouchId = 0;  // 0: none
    bool locating = false;
    ScreenAtlases atlases;
};
