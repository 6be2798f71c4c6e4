// Compiled as a source of one engine layer, with one header of the engine
// included; see CMakeLists.txt beside it.
#include PROBE_HEADER
