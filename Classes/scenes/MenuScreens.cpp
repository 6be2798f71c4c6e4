// Registers the menu family of screens with the runner's --scene.
#include "ScreenCatalog.h"

void registerMenuScreens()
{
}
