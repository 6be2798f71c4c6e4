/*
 * Keeps an ordered list of reference-counted objects and holds one reference for each entry.
 * Adding retains, removing releases, and the destructor releases whatever is left, so an object
 * added twice is held twice. Null is ignored on insertion, which lets objectAtIndex use null to
 * mean an index out of range.
 */
#include "base/Array.h"

#include <algorithm>

#include "base/Create.h"
#include "base/Dictionary.h"

namespace engine {

Array* Array::create() { return createObject<Array>(); }

Array::~Array() { removeAllObjects(); }

void Array::addObject(Ref* object)
{
    if (!object) return;
    object->retain();
    _objects.push_back(object);
}

void Array::insertObject(Ref* object, std::size_t index)
{
    if (!object) return;
    object->retain();
    // An index past the end appends: inserting at 10 into three objects puts the new one at index
    // 3.
    index = std::min(index, _objects.size());
    _objects.insert(_objects.begin() + static_cast<std::ptrdiff_t>(index), object);
}

Ref* Array::objectAtIndex(std::size_t index) const
{
    return index < _objects.size() ? _objects[index] : nullptr;
}

// Removes the first match only. An object that is not found gives npos, which removeObjectAtIndex
// ignores as out of range.
void Array::removeObject(Ref* object) { removeObjectAtIndex(indexOfObject(object)); }

void Array::removeObjectAtIndex(std::size_t index)
{
    if (index >= _objects.size()) return;
    Ref* object = _objects[index];
    _objects.erase(_objects.begin() + static_cast<std::ptrdiff_t>(index));
    // Released only after it has left the list, since the release may destroy the object and run
    // code that looks at this array.
    object->release();
}

void Array::removeAllObjects()
{
    std::vector<Ref*> objects;
    // Emptying the member first means that a destructor triggered by a release sees an empty array
    // and cannot disturb this loop.
    objects.swap(_objects);
    for (Ref* object : objects) object->release();
}

std::size_t Array::indexOfObject(const Ref* object) const
{
    const auto found = std::find(_objects.begin(), _objects.end(), object);
    return found == _objects.end() ? npos : static_cast<std::size_t>(found - _objects.begin());
}

void Array::sortObjects(const std::function<bool(Ref*, Ref*)>& isBefore)
{
    // Stable, so objects that compare equal keep their order; isBefore must be a strict ordering.
    std::stable_sort(_objects.begin(), _objects.end(), isBefore);
}

// Copies nested arrays and dictionaries recursively, while other objects are shared with the
// original and merely retained once more.
Array* Array::deepCopy() const
{
    Array* copy = create();
    for (Ref* object : _objects) {
        if (const auto* dictionary = dynamic_cast<const Dictionary*>(object)) {
            copy->addObject(dictionary->deepCopy());
        } else if (const auto* array = dynamic_cast<const Array*>(object)) {
            copy->addObject(array->deepCopy());
        } else {
            copy->addObject(object);
        }
    }
    return copy;
}

}  // namespace engine
