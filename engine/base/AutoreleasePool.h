// AutoreleasePool: holds one pending release for each object handed to it and
// performs them when drained. The director drains the current pool once per
// frame, after the frame's update and drawing; tests may drain it by hand.
#pragma once

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    // The pool that autorelease() adds to: the innermost one alive.
    static AutoreleasePool& current();

    AutoreleasePool();
    ~AutoreleasePool();  // drains
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* object);
    // Releases everything added so far; objects autoreleased while draining
    // are released too.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace engine
