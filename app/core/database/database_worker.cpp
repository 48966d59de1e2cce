/*
 * Runs posted tasks one at a time, in order, on a thread started by the first post(). The mutex
 * guards the queue and the stop flag, and tasks queued before destruction still run.
 */
#include "core/database/database_worker.h"

DatabaseWorker::~DatabaseWorker()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void DatabaseWorker::post(std::function<void()> task)
{
    {
        std::lock_guard lock(_mutex);
        _tasks.push_back(std::move(task));
        if (!_thread.joinable()) {
            _thread = std::thread([this] { loop(); });
        }
    }
    _wake.notify_one();
}

void DatabaseWorker::loop()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_tasks.empty(); });
            if (_tasks.empty()) {
                break;
            }
            task = std::move(_tasks.front());
            _tasks.pop_front();
        }
        // Runs without the lock, so post() need not wait for a long task.
        task();
    }
    _connection.close();
}
