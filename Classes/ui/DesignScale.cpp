/*
 * Computes the layout factor from the window height at each call: 480 gives 1.5.
 */
#include "ui/DesignScale.h"

#include "scene/Director.h"

float designScale()
{
    return engine::Director::getInstance()->getWindowSize().height / 320;
}
