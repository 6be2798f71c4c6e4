/*
 * Scans Linux's process status text for the peak memory figure.
 */
#include "shell/RunReport.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace engine {

long RunReport::readPeakMemoryKiB()
{
    // A failed open reads no lines, giving 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

}  // namespace engine
