// PassengerItem: one passenger type of the collection strip: its shadow
// picture, its coloured picture while chosen, and its black silhouette
// (disabled, never tapped) while no passenger of the type has been carried.
// The PassengerData is borrowed from the collection's list.
#pragma once

#include "ui/ListItem.h"

class PassengerData;

class PassengerItem : public ListItem {
public:
    static PassengerItem* create(PassengerData* passenger);
    bool init() override;
};
