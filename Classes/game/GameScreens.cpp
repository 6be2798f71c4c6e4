// Registers the game family of screens with the runner's --scene.
#include "ScreenCatalog.h"

void registerGameScreens()
{
}
