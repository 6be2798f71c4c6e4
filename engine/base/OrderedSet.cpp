/*
 * Pairs a vector for order with a hash set for membership; both hold the same objects, with one
 * retain per member.
 */
#include "base/OrderedSet.h"

#include <algorithm>

#include "base/Create.h"

namespace engine {

OrderedSet* OrderedSet::create() { return createObject<OrderedSet>(); }

OrderedSet::~OrderedSet() { removeAllObjects(); }

void OrderedSet::addObject(Ref* object)
{
    if (!object || !_members.insert(object).second) return;
    object->retain();
    _order.push_back(object);
}

void OrderedSet::removeObject(Ref* object)
{
    if (!_members.erase(object)) return;
    _order.erase(std::find(_order.begin(), _order.end(), object));
    object->release();
}

void OrderedSet::removeAllObjects()
{
    std::vector<Ref*> order;
    // Both containers are emptied first because a release may run a destructor that comes back to
    // this set.
    order.swap(_order);
    _members.clear();
    for (Ref* object : order) object->release();
}

}  // namespace engine
