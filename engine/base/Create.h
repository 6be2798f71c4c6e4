// Two-phase creation: allocate, run the object's init, and hand the new object
// to the autorelease pool, or destroy it and return null when init fails.
#pragma once

#include <new>
#include <utility>

namespace engine {

template <class T, class... Args>
T* createObject(Args&&... args)
{
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    if (object) object->release();
    return nullptr;
}

}  // namespace engine
