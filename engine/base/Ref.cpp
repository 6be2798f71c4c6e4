/*
 * Counts references and numbers objects with plain integers, so creating, retaining and releasing
 * must not happen on several threads at once.
 */
#include "base/Ref.h"

#include <cassert>

#include "base/AutoreleasePool.h"

namespace engine {

namespace {
std::uint64_t nextId = 1;
}

Ref::Ref() : _id(nextId++) {}

Ref::~Ref() = default;

void Ref::retain()
{
    assert(_retainCount > 0);
    ++_retainCount;
}

void Ref::release()
{
    assert(_retainCount > 0);
    if (--_retainCount == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().add(this);
    return this;
}

}  // namespace engine
