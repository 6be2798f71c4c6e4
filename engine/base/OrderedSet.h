// OrderedSet: a set of engine objects that iterates in insertion order, so
// that walking it is the same on every run. It retains its members; adding a
// member again changes nothing. Do not add or remove while iterating: walk a
// copy from toVector() when the walk may change the set.
#pragma once

#include <unordered_set>
#include <vector>

#include "base/Ref.h"

namespace engine {

class OrderedSet : public Ref {
public:
    static OrderedSet* create();

    OrderedSet() = default;
    ~OrderedSet() override;
    bool init() { return true; }

    // Null objects are ignored.
    void addObject(Ref* object);
    void removeObject(Ref* object);
    void removeAllObjects();
    bool containsObject(const Ref* object) const { return _members.count(object) != 0; }
    std::size_t count() const { return _order.size(); }
    // The earliest added member, or null.
    Ref* anyObject() const { return _order.empty() ? nullptr : _order.front(); }

    std::vector<Ref*> toVector() const { return _order; }
    std::vector<Ref*>::const_iterator begin() const { return _order.begin(); }
    std::vector<Ref*>::const_iterator end() const { return _order.end(); }

private:
    std::vector<Ref*> _order;
    std::unordered_set<const Ref*> _members;
};

}  // namespace engine
