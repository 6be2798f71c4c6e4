/*
 * Builds a strip entry from a PassengerData: the short name picks its three pictures, and the
 * locked flag decides whether it can be tapped.
 */
#include "scenes/PassengerItem.h"

#include "base/Format.h"
#include "data/PassengerData.h"
#include "scene/Sprite.h"

PassengerItem* PassengerItem::create(PassengerData* passenger)
{
    return createWithData<PassengerItem>(passenger);
}

bool PassengerItem::init()
{
    // The data must be attached before init() runs and must be a PassengerData, as the static cast
    // checks no type.
    auto* passenger = static_cast<PassengerData*>(getData());
    if (!passenger) return false;
    const char* name = passenger->shortName.c_str();
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(engine::formatText("%s_shadow.png", name));
    engine::Sprite* selected = engine::Sprite::createWithSpriteFrameName(engine::formatText("%s.png", name));
    engine::Sprite* disabled = engine::Sprite::createWithSpriteFrameName(engine::formatText("%s_black.png", name));
    if (!normal || !initWithImages(normal, selected, disabled)) return false;
    if (passenger->locked) setEnabled(false);
    return true;
}
