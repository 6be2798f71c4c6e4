// The design unit of the menu, result, quiz and pause screens: the window
// height / 320 (the screens are laid out for a window 320 units high).
#pragma once

float designScale();
