// Selectors: member functions of engine objects, called on a target object.
// A callback is always a (target, selector) pair; whether the holder retains
// the target is said where the pair is stored.
#pragma once

#include "base/Ref.h"

namespace engine {

using Selector = void (Ref::*)(Ref* sender);   // buttons, menus, call-backs with data
using VoidSelector = void (Ref::*)();          // call-backs without argument
using TimeSelector = void (Ref::*)(float dt);  // scheduled callbacks

template <class T>
constexpr Selector selector(void (T::*method)(Ref*))
{
    return static_cast<Selector>(method);
}

template <class T>
constexpr VoidSelector selector(void (T::*method)())
{
    return static_cast<VoidSelector>(method);
}

template <class T>
constexpr TimeSelector selector(void (T::*method)(float))
{
    return static_cast<TimeSelector>(method);
}

}  // namespace engine
