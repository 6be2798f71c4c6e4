// WorkerPool: a fixed set of threads that run posted jobs in the order they
// came, so that work which may wait (a database read, a pooled connection)
// runs beside the network threads instead of on them. Owns its threads; the
// jobs still queued when it goes are run before its threads end.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    // Any thread, also a job of this pool.
    void post(std::function<void()> job);

private:
    void work();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::function<void()>> _jobs;
    bool _isClosing = false;
    std::vector<std::thread> _threads;
};

}  // namespace backend
