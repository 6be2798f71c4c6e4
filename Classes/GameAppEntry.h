// The renderer's initialisation entry, which the platform calls each time its
// drawing surface is created, with the surface size in pixels.
#pragma once

#include <memory>

#include "scene/Application.h"

// First start of the process: sets the window size and returns the new
// GameApp, which the caller owns and launches. Any later call means the
// drawing surface was re-created while the process lived: textures are
// reloaded from their files, "event_come_to_foreground" is posted, nothing
// else changes, and null is returned.
std::unique_ptr<engine::Application> nativeInit(int width, int height);
