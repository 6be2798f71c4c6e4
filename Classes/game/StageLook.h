// StageLook: the pictures a stage's entry of the settings bundle's "station"
// section chooses for its game screen beyond the train and platform numbers:
// the top sign, the view, the status boards inside the cars and the train's
// ends on the train map. A plain value, made from the entry and kept by
// nobody; the game screen builds from it and the content tests check the
// atlases against it.
#pragma once

#include <string>

namespace engine {
class Dictionary;
}

struct StageLook {
    // The stage's id when it has its own top sign ("topText" 1), else 0.
    int topTextId = 0;
    // The stage's id when it has its own view ("view" 1, which also hides
    // the door lamps), else 0.
    int viewId = 0;
    // The cars' status board: "trainstatus%da.png" for a special service
    // ("specialService" 1), else "trainstatus%d.png", with the train id.
    std::string statusBoardFrame;
    // A train that is one railcar ("railcar" 1) shows its cab at both ends of
    // the train map, "small_train_0%dc.png" over "small_train_0%da.png", and
    // no track; empty for a train of cars.
    std::string cabFrame;
    std::string cabUnderlayFrame;

    bool isRailcar() const { return !cabFrame.empty(); }

    // The look of the stage `stationId` with the train `trainId` from its
    // entry; a missing key (or a missing entry) counts as 0.
    static StageLook of(const engine::Dictionary* station, int stationId, int trainId);
};
