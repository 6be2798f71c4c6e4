// Registers the result family of screens with the runner's --scene.
#include "ScreenCatalog.h"

void registerResultScreens()
{
}
