#include "base/AutoreleasePool.h"

#include <algorithm>

#include "base/Ref.h"

namespace engine {

namespace {
std::vector<AutoreleasePool*>& poolStack()
{
    // Never destroyed, like the root pool it holds: destroying it at exit
    // would leave the root pool unreachable (a leak report) and pools
    // destroyed later would touch a dead vector.
    static auto* stack = new std::vector<AutoreleasePool*>();
    return *stack;
}
}  // namespace

// The process-wide pool lives as long as the process; objects still in it at
// exit are not worth a teardown-order problem. A global with external linkage,
// so the store is kept and leak checkers see the pool is still reachable.
extern AutoreleasePool* rootPool;
AutoreleasePool* rootPool = nullptr;

AutoreleasePool& AutoreleasePool::current()
{
    auto& stack = poolStack();
    if (stack.empty()) rootPool = new AutoreleasePool();
    return *stack.back();
}

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::~AutoreleasePool()
{
    drain();
    auto& stack = poolStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void AutoreleasePool::add(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::drain()
{
    while (!_objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(_objects);
        for (Ref* object : batch) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
