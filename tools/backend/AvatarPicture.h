// AvatarPicture: the profile picture dwell-backend serves for a Facebook id
// at the game's default picture address: a small PNG drawn from the id's
// digest (a symmetric five-by-five pattern in one colour on a light ground),
// so each player keeps the same face and players are told apart at a glance.
#pragma once

#include <string>

namespace backend {

// The PNG file's bytes, `size` pixels square (a multiple of 5 looks best).
std::string avatarPicture(const std::string& fbId, int size = 60);

}  // namespace backend
