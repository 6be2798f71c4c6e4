// The desktop C library's rand() and srand() for the browser build. The game
// draws plain random numbers with rand() and the shell seeds it with --seed;
// the browser's C library has another generator, so without these the same
// seed would play another game there. This is the additive feedback generator
// the desktop's C library uses by default (degree 31, separations 3 and 31).
#include <cstdint>
#include <cstdlib>

namespace {

struct AdditiveFeedback {
    std::uint32_t state[31] = {};
    int front = 3;
    int rear = 0;

    void seed(unsigned int value)
    {
        if (value == 0) value = 1;
        std::int32_t word = static_cast<std::int32_t>(value);
        state[0] = static_cast<std::uint32_t>(word);
        for (int i = 1; i < 31; ++i) {
            // 16807 * word % 2147483647 without overflowing 31 bits (Schrage).
            const std::int32_t hi = word / 127773;
            const std::int32_t lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            state[i] = static_cast<std::uint32_t>(word);
        }
        front = 3;
        rear = 0;
        for (int i = 0; i < 310; ++i) next();
    }

    int next()
    {
        state[front] += state[rear];
        const int result = static_cast<int>(state[front] >> 1);
        front = (front + 1) % 31;
        rear = (rear + 1) % 31;
        return result;
    }
};

AdditiveFeedback& generator()
{
    static AdditiveFeedback instance = [] {
        AdditiveFeedback made;
        made.seed(1);  // rand() before any srand() is srand(1)
        return made;
    }();
    return instance;
}

}  // namespace

extern "C" void srand(unsigned int seed)
{
    generator().seed(seed);
}

extern "C" int rand(void)
{
    return generator().next();
}
