// ListViewDelegate: what a list view asks of the screen that owns it (the
// rows and their cells) and tells it (a row was tapped, scrolling ended).
// The list view borrows its delegate.
#pragma once

namespace engine {

class ListView;
class ListViewCell;

class ListViewDelegate {
public:
    virtual ~ListViewDelegate() = default;

    virtual int numberOfCells(ListView* listView) = 0;
    // A new autoreleased cell for the row; the list view retains it. Null leaves the row empty.
    virtual ListViewCell* cellForRow(ListView* listView, int row) = 0;
    virtual void didClickCellAtRow(ListView* listView, int row) {}
    // Scrolling came to rest with `row` at the top of the view (-1 when the list is empty).
    virtual void didScrollToRow(ListView* listView, int row) {}
};

}  // namespace engine
