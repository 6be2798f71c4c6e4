// LineItem: one stage entry of the line select screen: an invisible touch
// area on the stage's station that shows a small train car while selected,
// a lock while the stage is locked, and the best time and emblems once it
// is cleared. Its data is the stage's LineData (the catalogue's, borrowed).
#pragma once

#include "ui/ListItem.h"

class LineData;

class LineItem : public ListItem {
public:
    static LineItem* create(LineData* stage);
    using ListItem::init;
    // Builds the images from the data.
    bool init() override;

    LineData* getLine() const;
};
