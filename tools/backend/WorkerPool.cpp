/*
 * Worker threads take jobs from one shared queue; a mutex guards the queue and the closing flag,
 * and a condition variable wakes the sleepers.
 */
#include "WorkerPool.h"

namespace backend {

WorkerPool::WorkerPool(int threads)
{
    for (int i = 0; i < std::max(1, threads); ++i) _threads.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _isClosing = true;
    }
    _changed.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

void WorkerPool::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _changed.notify_one();
}

void WorkerPool::work()
{
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _isClosing || !_jobs.empty(); });
        // An empty queue here means the pool is closing.
        if (_jobs.empty()) return;
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        // Released while the job runs, so the job can post and other workers proceed.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace backend
