// Selectors that take a node: call-back actions pass the node running them,
// and optionally a data object, to a member function of their target.
#pragma once

#include "base/Selector.h"

namespace engine {

class Node;

using NodeSelector = void (Ref::*)(Node* node);
using NodeDataSelector = void (Ref::*)(Node* node, Ref* data);

template <class T>
constexpr NodeSelector selector(void (T::*method)(Node*))
{
    return static_cast<NodeSelector>(method);
}

template <class T>
constexpr NodeDataSelector selector(void (T::*method)(Node*, Ref*))
{
    return static_cast<NodeDataSelector>(method);
}

}  // namespace engine
