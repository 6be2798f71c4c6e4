// ListViewCell: one row of a list view, a node of a fixed size whose children
// are the row's content. It fills its size with its colour at its own
// opacity (0 hides the fill), and with the selection colour while selected.
#pragma once

#include "base/Color.h"
#include "scene/Node.h"

namespace engine {

class ListViewCell : public Node {
public:
    static ListViewCell* create(Size size);
    bool init(Size size);
    ListViewCell() = default;

    void setSelectionColor(Color4B color) { _selectionColor = color; }
    Color4B getSelectionColor() const { return _selectionColor; }
    void setSelected(bool selected) { _isSelected = selected; }
    bool isSelected() const { return _isSelected; }
    // The row the list view placed the cell at; -1 while it is in none.
    int getRow() const { return _row; }
    void setRow(int row) { _row = row; }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

private:
    Color4B _selectionColor{0, 0, 255, 255};
    bool _isSelected = false;
    int _row = -1;
};

}  // namespace engine
