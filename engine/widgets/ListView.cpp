/*
 * Stacks the delegate's cells in the scroll view's container and keeps scrolling aligned to rows.
 * reload fills two parallel arrays, cells and heights, and row positions are derived from those
 * heights. A drag or a wheel notch ends in scrollToRow, which hands the offset to ScrollView; when
 * the move is over, ScrollView calls scrollDidEnd, and that tells the delegate. Y grows upwards,
 * so offsets are converted to a distance from the top by scrolledDistance.
 */
#include "widgets/ListView.h"

#include <algorithm>
#include <cmath>

#include "base/Create.h"
#include "input/Touch.h"
#include "widgets/ListViewCell.h"
#include "widgets/ListViewDelegate.h"

namespace engine {

ListView* ListView::create(Size viewSize, ListViewDelegate* delegate)
{
    return createObject<ListView>(viewSize, delegate);
}

bool ListView::init(Size viewSize, ListViewDelegate* delegate)
{
    if (!ScrollView::init(viewSize, nullptr)) return false;
    _delegate = delegate;
    setDirection(ScrollDirection::vertical);
    setTouchEnabled(true);
    return true;
}

void ListView::onEnter()
{
    // Loaded once, before the base class handles the entry, so the cells are already in the
    // container by then.
    if (!_isLoaded) reload();
    ScrollView::onEnter();
}

void ListView::reload()
{
    _isLoaded = true;
    // Must be read before the container is resized. On a first load with a view of 100 it is 0 -
    // (100 - 0) = -100, which the clamp in moveContainer turns into the top of the list.
    const float scrolled = scrolledDistance();
    Node* container = getContainer();
    container->removeAllChildren(true);
    _cells.clear();
    _rowHeights.clear();
    _selectedRow = -1;

    const int count = _delegate ? std::max(0, _delegate->numberOfCells(this)) : 0;
    float total = 0;
    for (int row = 0; row < count; ++row) {
        ListViewCell* cell = _delegate->cellForRow(this, row);
        _cells.push_back(cell);
        // An empty row keeps its place with height 0, so indexes in both arrays stay equal to row
        // numbers.
        _rowHeights.push_back(cell ? cell->getContentSize().height : 0);
        total += _rowHeights.back();
        if (cell) {
            cell->setRow(row);
            container->addChild(cell);
        }
    }
    // A list shorter than the view still starts at the view's top.
    const Size view = getViewSize();
    // With a view of 100 and rows of 30 and 20, the height is 100 and the rows sit at y 70 and 50.
    const float height = std::max(total, view.height);
    container->setContentSize({view.width, height});
    for (int row = 0; row < count; ++row)
        if (_cells[row]) _cells[row]->setPosition(0, height - rowTop(row) - _rowHeights[row]);
    moveContainer({getContentOffset().x, view.height - height + scrolled});
}

ListViewCell* ListView::getCellAtRow(int row) const
{
    return row >= 0 && row < getRowCount() ? _cells[row] : nullptr;
}

float ListView::rowTop(int row) const
{
    float top = 0;
    for (int r = 0; r < row && r < static_cast<int>(_rowHeights.size()); ++r) top += _rowHeights[r];
    return top;
}

float ListView::scrolledDistance() const
{
    // The offset is view height minus content height when the top is showing, so the difference is
    // the distance scrolled: view 100, content 300, offset -150 gives 50.
    return getContentOffset().y - (getViewSize().height - getContainer()->getContentSize().height);
}

int ListView::getTopRow() const
{
    if (_cells.empty()) return -1;
    // Half a pixel of slack absorbs rounding in the offsets.
    const float scrolled = scrolledDistance() + 0.5f;
    float top = 0;
    for (int row = 0; row < getRowCount(); ++row) {
        top += _rowHeights[row];
        if (scrolled < top) return row;
    }
    return getRowCount() - 1;
}

void ListView::scrollToRow(int row, bool animated)
{
    if (_cells.empty()) return;
    row = std::clamp(row, 0, getRowCount() - 1);
    const float y = getViewSize().height - getContainer()->getContentSize().height + rowTop(row);
    setContentOffset({getContentOffset().x, y}, animated);
}

int ListView::getLastTopRow() const
{
    // Finds the first row at or past the furthest scroll. Ten rows of 30 in a view of 100 can
    // scroll 200, so row 7, whose top is at 210, is the answer.
    const float most = getContainer()->getContentSize().height - getViewSize().height;
    for (int row = 0; row < getRowCount(); ++row)
        if (rowTop(row) + 0.5f >= most) return row;
    return std::max(0, getRowCount() - 1);
}

bool ListView::wheelScrolled(float notches, const Vec2& location)
{
    if (_cells.empty() || !isTakingWheelAt(location)) return false;
    _wheelTravel += notches;
    // Truncates towards zero and keeps the remainder, in both directions: three turns of 0.4 make
    // one step and leave 0.2.
    const int steps = static_cast<int>(_wheelTravel);
    if (steps == 0) return true;
    _wheelTravel -= static_cast<float>(steps);
    // Away from the player goes back towards the first row.
    const int from = _wheelRow >= 0 ? _wheelRow : getTopRow();
    const int row = std::clamp(from - steps, 0, getLastTopRow());
    // Set before scrollToRow, because a move that has nowhere to go calls scrollDidEnd at once,
    // and that must be what resets it to -1.
    _wheelRow = row;
    scrollToRow(row, true);
    return true;
}

void ListView::dragDidEnd()
{
    if (_cells.empty()) return scrollDidEnd();
    // Come to rest with the nearest row boundary at the top.
    const float scrolled = scrolledDistance();
    int nearest = 0;
    float top = 0;
    for (int row = 0; row < getRowCount(); ++row) {
        if (std::fabs(top - scrolled) < std::fabs(rowTop(nearest) - scrolled)) nearest = row;
        top += _rowHeights[row];
    }
    // Does not call scrollDidEnd here; the snap does so when it finishes, so the delegate hears
    // once per drag.
    scrollToRow(nearest, true);
}

void ListView::scrollDidEnd()
{
    _wheelRow = -1;
    if (_delegate) _delegate->didScrollToRow(this, getTopRow());
}

void ListView::touchDidTap(Touch* touch)
{
    const Vec2 point = getContainer()->convertToNodeSpace(touch->getLocation());
    for (int row = 0; row < getRowCount(); ++row) {
        ListViewCell* cell = _cells[row];
        if (!cell || !cell->getBoundingBox().containsPoint(point)) continue;
        // Selected before the delegate is told, so the callback already sees the new selection.
        // The return right after it means the loop never continues over cells that a reload in the
        // callback has replaced.
        selectRow(row);
        if (_delegate) _delegate->didClickCellAtRow(this, row);
        return;
    }
}

void ListView::selectRow(int row)
{
    if (ListViewCell* previous = getCellAtRow(_selectedRow)) previous->setSelected(false);
    _selectedRow = row;
    if (ListViewCell* cell = getCellAtRow(row)) cell->setSelected(true);
}

}  // namespace engine
