// Array: an ordered list of engine objects. It retains what it holds; the
// same object may appear more than once. Do not add or remove objects while
// iterating over the array itself.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "base/Ref.h"

namespace engine {

class Array : public Ref {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static Array* create();

    Array() = default;
    ~Array() override;
    bool init() { return true; }

    // Null objects are ignored.
    void addObject(Ref* object);
    // An index past the end appends.
    void insertObject(Ref* object, std::size_t index);
    // Null when the index is out of range.
    Ref* objectAtIndex(std::size_t index) const;
    template <class T>
    T* objectAtIndex(std::size_t index) const
    {
        return dynamic_cast<T*>(objectAtIndex(index));
    }
    Ref* lastObject() const { return _objects.empty() ? nullptr : _objects.back(); }
    std::size_t count() const { return _objects.size(); }

    // Removes the first occurrence.
    void removeObject(Ref* object);
    void removeObjectAtIndex(std::size_t index);
    void removeAllObjects();

    bool containsObject(const Ref* object) const { return indexOfObject(object) != npos; }
    // The first occurrence, or npos.
    std::size_t indexOfObject(const Ref* object) const;

    // Stable: equal objects keep their order.
    void sortObjects(const std::function<bool(Ref*, Ref*)>& isBefore);

    // A new, autoreleased array; nested dictionaries and arrays are copied,
    // strings and other objects shared.
    Array* deepCopy() const;

    std::vector<Ref*>::const_iterator begin() const { return _objects.begin(); }
    std::vector<Ref*>::const_iterator end() const { return _objects.end(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace engine
