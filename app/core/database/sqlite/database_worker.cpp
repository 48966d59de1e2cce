#include "core/database/sqlite/database_worker.h"

#include <chrono>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

// How long a worker that has just finished a job watches for the next one before it sleeps.
constexpr auto watchForNextTask = std::chrono::microseconds(100);

// Watching only pays when the thread that submits can run beside the worker; on a single core it
// would hold back the very thread it waits for.
bool callerCanRunBeside()
{
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return CPU_COUNT(&allowed) > 1;
    }
#endif
    return std::thread::hardware_concurrency() > 1;
}

} // namespace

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
        _queued.fetch_add(1, std::memory_order_release);
        if (!_thread.joinable()) {
            _thread = std::thread([this] { loop(); });
        }
    }
    _wake.notify_one();
}

void DatabaseWorker::loop()
{
    const bool watch = callerCanRunBeside();
    for (;;) {
        std::function<void()> task;
        if (watch) {
            awaitNextTaskBriefly();
        }
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_tasks.empty(); });
            if (_tasks.empty()) {
                break;
            }
            task = std::move(_tasks.front());
            _tasks.pop_front();
            _queued.fetch_sub(1, std::memory_order_relaxed);
        }
        task();
    }
    _connection.close();
}

// Screens ask for several things in a row (a list, then its producers, then its products); the
// next job usually comes within microseconds, and catching it without sleeping saves the two
// system calls and the scheduling delay of a wake-up.
void DatabaseWorker::awaitNextTaskBriefly() const
{
    const auto deadline = std::chrono::steady_clock::now() + watchForNextTask;
    while (_queued.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < deadline) {
    }
}

// Backups
QFuture<void> DatabaseWorker::submitInSteps(std::function<bool(SqliteConnection &)> step)
{
    struct SteppedJob {
        QPromise<void> promise;
        std::function<bool(SqliteConnection &)> step;
    };
    auto job = std::make_shared<SteppedJob>();
    job->step = std::move(step);
    QFuture<void> future = job->promise.future();
    job->promise.start();
    // Each run posts the next one while the job says there is more; the posted task holds the job.
    auto runOnce = std::make_shared<std::function<void()>>();
    *runOnce = [this, job, weakRun = std::weak_ptr<std::function<void()>>(runOnce)] {
        bool more = false;
        try {
            more = job->step(_connection);
        } catch (...) {
            job->promise.setException(std::current_exception());
        }
        if (more) {
            if (const auto next = weakRun.lock()) {
                post([next] { (*next)(); });
                return;
            }
        }
        job->promise.finish();
    };
    post([runOnce] { (*runOnce)(); });
    return future;
}
