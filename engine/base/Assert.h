// ENGINE_ASSERT(condition, format, ...): when the condition is false, reports
// the printf-style message with the calling function and line through the
// AssertReporter and carries on.
#pragma once

#include "base/AssertReporter.h"

#define ENGINE_ASSERT(condition, format, ...)                                                        \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::engine::AssertReporter::getInstance()->report(__func__, __LINE__, format __VA_OPT__(, ) \
                                                               __VA_ARGS__);                       \
    } while (0)
