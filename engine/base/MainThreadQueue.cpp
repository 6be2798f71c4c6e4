#include "base/MainThreadQueue.h"

#include <atomic>

namespace engine {

namespace {
// Atomic: a worker thread (an HTTP transfer's, the texture cache's) may be the
// first to ask for the queue, while the main thread does too.
std::atomic<MainThreadQueue*> instance{nullptr};
}  // namespace

MainThreadQueue* MainThreadQueue::getInstance()
{
    MainThreadQueue* queue = instance.load(std::memory_order_acquire);
    if (queue) return queue;
    auto* made = new MainThreadQueue();
    // The first one stored is everybody's; a thread that lost the race drops its own.
    if (instance.compare_exchange_strong(queue, made, std::memory_order_acq_rel, std::memory_order_acquire))
        return made;
    delete made;
    return queue;
}

void MainThreadQueue::destroyInstance()
{
    delete instance.exchange(nullptr, std::memory_order_acq_rel);
}

void MainThreadQueue::post(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _tasks.push_back(std::move(task));
}

std::size_t MainThreadQueue::runPending()
{
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Taking the whole batch and dropping the lock before running it lets a task call post
        // without deadlocking on the non-recursive mutex.
        tasks.swap(_tasks);
    }
    for (auto& task : tasks) task();
    return tasks.size();
}

std::size_t MainThreadQueue::getPendingCount() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _tasks.size();
}

}  // namespace engine
