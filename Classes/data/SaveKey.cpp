/*
 * Fills decimal ids into a key pattern through a 128-byte buffer, so a longer result is cut short,
 * not overrun.
 */
#include "data/SaveKey.h"

#include <cstdio>

#pragma GCC diagnostic ignored "-Wformat-nonliteral"

std::string SaveKey::format(const char* key, int first)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, key, first);
    return buffer;
}

std::string SaveKey::format(const char* key, int first, int second)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, key, first, second);
    return buffer;
}
