#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "render/OffscreenRenderDevice.h"
#include "scene/Director.h"
#include "scene/RenderQueue.h"
#include "scene/Scene.h"
#include "shell/TouchFeed.h"
#include "widgets/ListView.h"
#include "widgets/ListViewCell.h"
#include "widgets/ListViewDelegate.h"

using namespace engine;

namespace {

// Ten rows of 20 pixels in a list 100 pixels high: five rows show at once.
struct RecordingDelegate : ListViewDelegate {
    int rows = 10;
    float rowHeight = 20;
    std::vector<int> madeRows, clicked, scrolledTo;

    int numberOfCells(ListView*) override { return rows; }
    ListViewCell* cellForRow(ListView* list, int row) override
    {
        madeRows.push_back(row);
        ListViewCell* cell = ListViewCell::create({list->getViewSize().width, rowHeight});
        cell->setColor({Uint8(20 * row), 0, 200});
        cell->setSelectionColor({255, 255, 0, 255});
        return cell;
    }
    void didClickCellAtRow(ListView*, int row) override { clicked.push_back(row); }
    void didScrollToRow(ListView*, int row) override { scrolledTo.push_back(row); }
};

class WidgetsListViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        Director::destroyInstance();
        Director* director = Director::getInstance();
        director->setWindowSize({200, 200});
        TouchDispatcher::getInstance()->removeAllDelegates();
        Scene* scene = Scene::create();
        list = ListView::create({100, 100}, &delegate);
        list->setPosition(50, 40);
        scene->addChild(list);
        director->runWithScene(scene);
        frames(1);
    }
    void TearDown() override
    {
        touches.cancelAll();
        Director::destroyInstance();
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    }
    void tap(Vec2 p)
    {
        touches.begin({{1, p}});
        touches.end({{1, p}});
    }
    // Where row r's middle is on screen while the list rests at `topRow`.
    Vec2 rowMiddle(int row, int topRow = 0) const { return {100, 140 - 20 * (row - topRow) - 10.0f}; }

    AutoreleasePool pool;
    RecordingDelegate delegate;
    ListView* list = nullptr;
    TouchFeed touches;
};

}  // namespace

TEST_F(WidgetsListViewTest, LoadsEveryRowOnEnterTopDown)
{
    EXPECT_EQ(delegate.madeRows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(list->getTopRow(), 0);
    // Row 0's top edge is the view's top edge.
    const Rect row0 = list->getCellAtRow(0)->getBoundingBox();
    EXPECT_FLOAT_EQ(list->getContainer()->convertToWorldSpace({row0.getMinX(), row0.getMaxY()}).y, 140);
    EXPECT_TRUE(delegate.scrolledTo.empty());

    delegate.rows = 3;
    list->reload();
    EXPECT_EQ(list->getRowCount(), 3);
    // Fewer rows than fit still start at the top.
    const Rect first = list->getCellAtRow(0)->getBoundingBox();
    EXPECT_FLOAT_EQ(list->getContainer()->convertToWorldSpace({first.getMinX(), first.getMaxY()}).y, 140);
}

TEST_F(WidgetsListViewTest, TapSelectsTheRowAndTellsTheDelegate)
{
    tap(rowMiddle(2));
    tap(rowMiddle(3));
    tap({10, 10});  // outside the view
    EXPECT_EQ(delegate.clicked, (std::vector<int>{2, 3}));
    EXPECT_FALSE(list->getCellAtRow(2)->isSelected());
    EXPECT_TRUE(list->getCellAtRow(3)->isSelected());
    EXPECT_EQ(list->getSelectedRow(), 3);
}

TEST_F(WidgetsListViewTest, ScrollToRowAnimatesThenReportsTheTopRow)
{
    list->scrollToRow(3, true);
    frames(2);
    EXPECT_TRUE(delegate.scrolledTo.empty());
    EXPECT_TRUE(list->isScrolling());
    frames(20);
    EXPECT_EQ(delegate.scrolledTo, std::vector<int>{3});
    EXPECT_EQ(list->getTopRow(), 3);
    tap(rowMiddle(3, 3));
    EXPECT_EQ(delegate.clicked, std::vector<int>{3});

    // Past the end the last full page is as far as it goes.
    list->scrollToRow(9, false);
    EXPECT_EQ(delegate.scrolledTo, (std::vector<int>{3, 5}));
}

TEST_F(WidgetsListViewTest, DragScrollsComesToRestOnARowAndDoesNotClick)
{
    const Vec2 start = rowMiddle(1);
    touches.begin({{1, start}});
    for (int i = 1; i <= 9; ++i) touches.move({{1, start + Vec2{0, 5.0f * i}}});
    touches.end({{1, start + Vec2{0, 45}}});
    frames(20);
    EXPECT_TRUE(delegate.clicked.empty());
    // 45 pixels up is 2.25 rows: it settles on row 2.
    EXPECT_EQ(delegate.scrolledTo, std::vector<int>{2});
    EXPECT_EQ(list->getTopRow(), 2);

    // Dragging down past the start stops at row 0.
    touches.begin({{1, start}});
    touches.move({{1, start - Vec2{0, 150}}});
    touches.end({{1, start - Vec2{0, 150}}});
    frames(20);
    EXPECT_EQ(list->getTopRow(), 0);
}

TEST_F(WidgetsListViewTest, DrawsOnlyInsideTheView)
{
    auto device = OffscreenRenderDevice::create(200, 200);
    RenderQueue queue;
    Director::getInstance()->visit(queue);
    device->render(queue);
    EXPECT_EQ(device->getPixel(100, 130).b, 200);  // row 0
    EXPECT_EQ(device->getPixel(100, 45).b, 200);   // row 4, at the bottom
    EXPECT_EQ(device->getPixel(100, 35).b, 0);     // row 5 is below the view: cut off
    EXPECT_EQ(device->getPixel(45, 130).b, 0);
}

TEST_F(WidgetsListViewTest, WheelMovesARowANotchAndComesToRestOnIt)
{
    const Vec2 over = rowMiddle(2);
    const struct {
        std::vector<float> notches;  // in one frame
        int topRow;
    } turns[] = {
        {{-1}, 1},
        {{-0.5f}, 1},
        {{-0.5f}, 2},
        // Notches that come while the list moves count from where it is going.
        {{-1, -1}, 4},
        // The last full page is as far as the wheel goes, and nothing stays owed.
        {{-20}, 5},
        {{1}, 4},
        {{9}, 0},
    };
    for (const auto& turn : turns) {
        for (float notches : turn.notches)
            EXPECT_TRUE(KeypadDispatcher::getInstance()->wheelScrolled(notches, over));
        frames(20);
        EXPECT_EQ(list->getTopRow(), turn.topRow);
        ASSERT_FALSE(delegate.scrolledTo.empty());
        EXPECT_EQ(delegate.scrolledTo.back(), turn.topRow);
    }
    EXPECT_FALSE(KeypadDispatcher::getInstance()->wheelScrolled(-1, {10, 10}));
    EXPECT_EQ(list->getTopRow(), 0);
}
