// MainThreadQueue: work handed from other threads to the main thread. Any
// thread may post, and may be the first to ask for the queue; the director
// runs what is pending once per frame on the main thread, in posting order.
// destroyInstance() only once no thread posts any more.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static MainThreadQueue* getInstance();
    static void destroyInstance();

    void post(std::function<void()> task);
    // Runs the tasks posted before the call; tasks they post wait for the
    // next call. Returns how many ran.
    std::size_t runPending();
    std::size_t getPendingCount() const;

private:
    MainThreadQueue() = default;

    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _tasks;
};

}  // namespace engine
