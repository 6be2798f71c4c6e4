#include "base/RandomSource.h"

#include <unistd.h>

#include "base/Log.h"

namespace engine {

namespace {
RandomSource* instance = nullptr;
}  // namespace

RandomSource* RandomSource::getInstance()
{
    if (!instance) instance = new RandomSource();
    return instance;
}

void RandomSource::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

std::uint32_t RandomSource::nextUint32()
{
    if (!_queued.empty()) {
        const std::uint32_t value = _queued.front();
        _queued.pop_front();
        return value;
    }
    if (_seeded) return static_cast<std::uint32_t>((*_seeded)());
    std::uint32_t value = 0;
    // The kernel's getrandom on Linux, the browser's crypto.getRandomValues in the web build.
    if (getentropy(&value, sizeof value) != 0) {
        // Only on kernels without getrandom; a device is still strong.
        static std::random_device device;
        log("RandomSource: getentropy failed, using std::random_device");
        value = device();
    }
    return value;
}

void RandomSource::seed(std::uint32_t value)
{
    _seeded.emplace(value);
}

void RandomSource::queueValues(const std::vector<std::uint32_t>& values)
{
    _queued.insert(_queued.end(), values.begin(), values.end());
}

}  // namespace engine
