#include "scene/Layer.h"

#include "base/Create.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "scene/Director.h"

namespace engine {

Layer* Layer::create()
{
    return createObject<Layer>();
}

bool Layer::init()
{
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWindowSize());
    return true;
}

Layer::~Layer()
{
    // A layer leaves the running scene before it dies; this only guards
    // against one freed while the dispatchers still knew it.
    removeTouchDelegate();
    KeypadDispatcher::getInstance()->removeDelegate(this);
}

void Layer::setTouchEnabled(bool enabled)
{
    if (enabled == _isTouchEnabled) return;
    _isTouchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled)
        addTouchDelegate();
    else
        removeTouchDelegate();
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (enabled == _isKeypadEnabled) return;
    _isKeypadEnabled = enabled;
    if (!isRunning()) return;
    if (enabled)
        KeypadDispatcher::getInstance()->addDelegate(this);
    else
        KeypadDispatcher::getInstance()->removeDelegate(this);
}

void Layer::addTouchDelegate()
{
    TouchDispatcher::getInstance()->addStandardDelegate(this, 0);
}

void Layer::removeTouchDelegate()
{
    TouchDispatcher::getInstance()->removeStandardDelegate(this);
    TouchDispatcher::getInstance()->removeTargetedDelegate(this);
}

void Layer::onEnter()
{
    // Registered before the children enter, so a layer is asked before the
    // layers it contains among delegates of equal priority.
    if (_isTouchEnabled) addTouchDelegate();
    if (_isKeypadEnabled) KeypadDispatcher::getInstance()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit()
{
    if (_isTouchEnabled) removeTouchDelegate();
    if (_isKeypadEnabled) KeypadDispatcher::getInstance()->removeDelegate(this);
    Node::onExit();
}

}  // namespace engine
