/*
 * Collects tasks under a mutex and runs them in batches on the thread that calls runPending.
 */
#include "base/MainThreadQueue.h"

namespace engine {

namespace {
MainThreadQueue* instance = nullptr;
}  // namespace

MainThreadQueue* MainThreadQueue::getInstance()
{
    if (!instance) instance = new MainThreadQueue();
    return instance;
}

void MainThreadQueue::destroyInstance()
{
    delete instance;
    instance = nullptr;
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
