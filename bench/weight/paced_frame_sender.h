#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The indicator side of the benchmarks: a plain socket server on its own thread that writes
// frame i ("ST,GS,+<i>kg\r\n") once the reader has let it (allow), or at a fixed pace, and notes
// the moment of each write.
class PacedFrameSender {
public:
    using Clock = std::chrono::steady_clock;

    explicit PacedFrameSender(int frames);
    ~PacedFrameSender();

    int port() const { return _port; }
    // Frames are sent one at a time: frame i leaves once allow(i) has been called.
    void startLockstep();
    // Frames leave every `interval`, whatever the reader does.
    void startPaced(std::chrono::microseconds interval);
    void allow(int frame);

    Clock::time_point sentAt(int frame) const { return _sentAt[static_cast<size_t>(frame)]; }
    static QByteArray frame(int index);

private:
    int acceptClient();
    void sendFrames(const std::function<void(int)> &beforeFrame);
    void waitUntilAllowed(int frame);

    const int _frames;
    int _listenFd = -1;
    int _port = 0;
    std::vector<Clock::time_point> _sentAt;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _allowedChanged;
    int _allowed = 0;
    bool _stopping = false;
};
