// The engine's save store, by the short name the tests that read and write it use.
#pragma once

#include "base/UserDefaults.h"

inline engine::UserDefaults* store()
{
    return engine::UserDefaults::getInstance();
}
