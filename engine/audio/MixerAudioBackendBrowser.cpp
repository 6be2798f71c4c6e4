#include "audio/MixerAudioBackend.h"

namespace engine {

// Web Audio, under SDL, reports through SDL's own errors: nothing to route.
void MixerAudioBackend::routeDriverErrors() {}

}  // namespace engine
