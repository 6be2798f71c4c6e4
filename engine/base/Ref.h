// Ref: the intrusive reference count every engine object carries, and its
// process-wide identity number. An object starts with one reference owned by
// whoever created it; autorelease hands that reference to the current pool.
#pragma once

#include <cstdint>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Queues one release for the end of the frame and returns this.
    Ref* autorelease();

    unsigned getRetainCount() const { return _retainCount; }
    // Unique, increasing from 1 in creation order across the whole process.
    std::uint64_t getId() const { return _id; }

protected:
    Ref();

private:
    unsigned _retainCount = 1;
    std::uint64_t _id;
};

// Retains a non-null pointer and returns it; for one-line member initialisers.
template <class T>
T* retained(T* object)
{
    if (object) object->retain();
    return object;
}

// Releases a pointer that may be null and sets it to null.
template <class T>
void releaseAndClear(T*& object)
{
    if (object) object->release();
    object = nullptr;
}

}  // namespace engine
