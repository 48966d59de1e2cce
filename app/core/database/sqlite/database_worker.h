#pragma once

#include "core/database/sqlite/sqlite_connection.h"

#include <QFuture>
#include <QPromise>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The one thread that owns the database connection. Jobs run one at a time in the order they
// were submitted; each completes a future that the caller awaits. Only copied values go in and
// out. The thread starts with the first job and finishes the queued jobs before it stops.
class DatabaseWorker {
public:
    DatabaseWorker() = default;
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker &) = delete;
    DatabaseWorker &operator=(const DatabaseWorker &) = delete;

    template<typename T>
    QFuture<T> submit(std::function<T(SqliteConnection &)> job)
    {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        post([this, promise, job = std::move(job)] {
            try {
                if constexpr (std::is_void_v<T>) {
                    job(_connection);
                } else {
                    promise->addResult(job(_connection));
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

    // Backups: a long job cut into steps. `step` runs like a job of its own and returns true while
    // there is more to do; the next step then goes to the back of the queue, so the jobs submitted
    // meanwhile run between two steps. The future completes after the last step or the first error.
    QFuture<void> submitInSteps(std::function<bool(SqliteConnection &)> step);

private:
    void post(std::function<void()> task);
    void loop();
    void awaitNextTaskBriefly() const;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _tasks;
    // The number of queued jobs, readable without the lock while the worker watches for the next.
    std::atomic<int> _queued = 0;
    bool _stopping = false;
    SqliteConnection _connection;
    std::thread _thread;
};
