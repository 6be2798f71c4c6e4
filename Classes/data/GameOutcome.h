// GameOutcome: what one game earned, as the result board shows it and the
// save records it. A plain value, copied wherever it goes.
#pragma once

struct GameOutcome {
    int emblems = 0;       // 0 to 3
    int delaySeconds = 0;  // the whole seconds the trains were held past their time
    int carriedPercentage = 0;
    int satisfaction = 0;
    int coins = 0;  // the money earned
};
