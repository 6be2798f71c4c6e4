// ListView: a vertical list of cells in a scroll view, row 0 at the top, with
// no separators between rows. The delegate (borrowed) gives the rows when the
// list first enters the scene (or at an earlier reload); reload asks again. Dragging scrolls and comes to
// rest with a row at the top, and a notch of the wheel moves it a row; a tap selects the tapped row's cell
// and tells the delegate. The cells are retained as children of the container.
#pragma once

#include <vector>

#include "widgets/ScrollView.h"

namespace engine {

class ListViewCell;
class ListViewDelegate;

class ListView : public ScrollView {
public:
    static ListView* create(Size viewSize, ListViewDelegate* delegate);
    bool init(Size viewSize, ListViewDelegate* delegate);
    ListView() = default;

    void setDelegate(ListViewDelegate* delegate) { _delegate = delegate; }
    ListViewDelegate* getDelegate() const { return _delegate; }

    // Drops every cell and asks the delegate for all rows again. The scroll
    // position stays where it was, within the new bounds; the selection goes.
    void reload();
    int getRowCount() const { return static_cast<int>(_cells.size()); }
    // Null for an empty row or a row out of range.
    ListViewCell* getCellAtRow(int row) const;
    // The row whose cell covers the top edge of the view; -1 when empty.
    int getTopRow() const;
    // Brings the top of `row` (clamped to the rows) to the top of the view, as
    // far as the content allows; didScrollToRow follows when it comes to rest.
    void scrollToRow(int row, bool animated);
    int getSelectedRow() const { return _selectedRow; }

    void onEnter() override;
    // A row a notch, fractions adding up; notches that come while the list
    // moves count from the row it is going to. Kept within the rows the
    // content can bring to the top; didScrollToRow follows at rest.
    bool wheelScrolled(float notches, const Vec2& location) override;

protected:
    void dragDidEnd() override;
    void scrollDidEnd() override;
    void touchDidTap(Touch* touch) override;

private:
    // Distance from the container's top to the top of `row`.
    float rowTop(int row) const;
    // Distance from the container's top to the view's top.
    float scrolledDistance() const;
    void selectRow(int row);
    // The last row that can be brought to the top of the view.
    int getLastTopRow() const;

    ListViewDelegate* _delegate = nullptr;  // borrowed
    std::vector<ListViewCell*> _cells;      // retained through the container; null for an empty row
    std::vector<float> _rowHeights;
    int _selectedRow = -1;
    bool _isLoaded = false;
    float _wheelTravel = 0;  // notches not yet turned into a row
    int _wheelRow = -1;      // where the wheel is taking the list, or -1 at rest
};

}  // namespace engine
