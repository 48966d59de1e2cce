/*
 * Runs a loop on its own thread that wakes every 50 ms, requests the writing of the file's dirty
 * pages, and sleeps again. The mutex guards only the stop flag; the descriptor belongs to the
 * loop. Destruction raises the flag, wakes the thread and joins it.
 */
#include "core/database/sqlite/background_writeback.h"

#include <QFile>

#include <chrono>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr std::chrono::milliseconds interval(50);

#if defined(__linux__)
// Starts the writing of the file's pages that are dirty now, without waiting for it.
void startWriting(const QString &filePath, int &descriptor)
{
    // A negative descriptor means the file could not be opened yet; the next round tries again.
    if (descriptor < 0) {
        descriptor = ::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_CLOEXEC);
    }
    if (descriptor >= 0) {
        ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
}
#endif

} // namespace

BackgroundWriteback::BackgroundWriteback(QString filePath) : _filePath(std::move(filePath))
{
#if defined(__linux__)
    _thread = std::thread([this] { _run(); });
#endif
}

BackgroundWriteback::~BackgroundWriteback()
{
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _stopped.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void BackgroundWriteback::_run()
{
#if defined(__linux__)
    int descriptor = -1;
    std::unique_lock lock(_mutex);
    // A timeout with the flag still down returns false and runs a round; a raised flag ends the
    // loop at once.
    while (!_stopped.wait_for(lock, interval, [this] { return _stopping; })) {
        lock.unlock();
        startWriting(_filePath, descriptor);
        lock.lock();
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
#endif
}
