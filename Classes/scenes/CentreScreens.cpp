// Registers the centre family of screens with the runner's --scene.
#include "ScreenCatalog.h"

void registerCentreScreens()
{
}
