#include "ScreenCatalog.h"

void registerScreens()
{
    registerGameScreens();
    registerResultScreens();
    registerMenuScreens();
    registerCentreScreens();
}
