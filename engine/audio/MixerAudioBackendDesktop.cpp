#include "audio/MixerAudioBackend.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>

#include "base/Log.h"

namespace engine {

namespace {

// ALSA writes its complaints (no card, no "default" device) straight to
// standard error, a dozen lines where one notice says that sound is off: they
// go to the log instead.
void logAlsaError(const char* file, int line, const char* function, int error, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log("ALSA lib %s:%d:(%s) %s%s%s", file, line, function, text, error ? ": " : "",
        error ? snd_strerror(error) : "");
}

}  // namespace

void MixerAudioBackend::routeDriverErrors()
{
    snd_lib_error_set_handler(logAlsaError);
}

}  // namespace engine
