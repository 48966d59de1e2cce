#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// Asks the system, every few tens of milliseconds on a thread of its own, to start writing a file
// that another thread is filling, so that the flush at the end finds most of it on the disk
// already. Only a head start: durability still comes from that final flush. The file may not
// exist yet when this starts. Does nothing where the system offers no such request.
class BackgroundWriteback {
public:
    explicit BackgroundWriteback(QString filePath);
    ~BackgroundWriteback();
    BackgroundWriteback(const BackgroundWriteback &) = delete;
    BackgroundWriteback &operator=(const BackgroundWriteback &) = delete;

private:
    void _run();

    const QString _filePath;
    std::mutex _mutex;
    std::condition_variable _stopped;
    bool _stopping = false;
    std::thread _thread;
};
