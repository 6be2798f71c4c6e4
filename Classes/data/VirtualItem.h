// VirtualItem: one souvenir from the bundle's "item" section, opened when the emblem
// total reaches `needCoin`, with its did-you-know fact.
// Texts are copies, so a record outlives any bundle section it came from.
#pragma once

#include <string>

#include "base/Create.h"
#include "base/Ref.h"

class VirtualItem : public engine::Ref {
public:
    static VirtualItem* create() { return engine::createObject<VirtualItem>(); }
    bool init() { return true; }

    int itemId = 0;
    std::string name;
    std::string png;
    std::string pngSmall;
    int needCoin = 0;
    std::string desc;
    std::string nameEn;
    std::string descEn;
    std::string dykTitle;
    std::string dykContent;
    std::string dykTitleEn;
    std::string dykContentEn;
};
