// The screens that a run can start from (`dwell --scene NAME[:ARG]`), added to the
// engine's scene registry before the shell starts. Each family of screens adds its
// own names in its own file, so the families grow without touching each other.
#pragma once

// Adds every family below, and the class names of the system's screens
// (what events files may name in `on` lines).
void registerScreens();

// game:N, pause, bylaw:ID (GameScreens.cpp)
void registerGameScreens();
// result:N:E:D:P:S:C, total:G, quiz, answer (ResultScreens.cpp)
void registerResultScreens();
// title, menu, map, line:G, upgrade:N, popup, settings, tutorial (MenuScreens.cpp)
void registerMenuScreens();
// centre, collection, notice:ID, souvenirs, souvenir:ID, fact:ID, ranking (CentreScreens.cpp)
void registerCentreScreens();
