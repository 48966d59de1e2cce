/*
 * Binds a loopback listener in the constructor, so the port is known before a client connects; a
 * start call then runs the sending loop on its own thread for a single client. A callback runs
 * before each frame, and it alone sets lockstep and paced sending apart. The reader's progress
 * comes back through `_allowed`, guarded by the mutex together with the stop flag.
 */
#include "paced_frame_sender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

PacedFrameSender::PacedFrameSender(int frames) : _frames(frames), _sentAt(static_cast<size_t>(frames))
{
    _listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(_listenFd, 1);
    socklen_t length = sizeof address;
    ::getsockname(_listenFd, reinterpret_cast<sockaddr *>(&address), &length);
    _port = ntohs(address.sin_port);
}

PacedFrameSender::~PacedFrameSender()
{
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _allowedChanged.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
    ::close(_listenFd);
}

QByteArray PacedFrameSender::frame(int index)
{
    return QByteArray("ST,GS,+") + QByteArray::number(index) + QByteArray("kg\r\n");
}

int PacedFrameSender::acceptClient()
{
    const int client = ::accept(_listenFd, nullptr, nullptr);
    const int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return client;
}

void PacedFrameSender::startLockstep()
{
    _thread = std::thread([this] { sendFrames([this](int frame) { waitUntilAllowed(frame); }); });
}

void PacedFrameSender::startPaced(std::chrono::microseconds interval)
{
    _thread = std::thread([this, interval] {
        Clock::time_point next = Clock::now();
        sendFrames([&next, interval](int) {
            // Pacing the indicator's output is the point of this thread.
            std::this_thread::sleep_until(next);
            // Counted from the previous due time, not from now, so one late frame does not shift
            // the later ones.
            next += interval;
        });
    });
}

void PacedFrameSender::sendFrames(const std::function<void(int)> &beforeFrame)
{
    const int client = acceptClient();
    for (int i = 0; i < _frames; ++i) {
        beforeFrame(i);
        const QByteArray bytes = frame(i);
        // Noted before the write, so a latency includes the write and the time is stored before
        // the bytes can arrive.
        _sentAt[static_cast<size_t>(i)] = Clock::now();
        if (::write(client, bytes.constData(), static_cast<size_t>(bytes.size())) < 0) {
            break;
        }
    }
    waitUntilAllowed(_frames);
    ::close(client);
}

void PacedFrameSender::allow(int frame)
{
    {
        const std::lock_guard lock(_mutex);
        // The highest value wins: allow(3) after allow(5) takes nothing back.
        _allowed = std::max(_allowed, frame);
    }
    _allowedChanged.notify_all();
}

void PacedFrameSender::waitUntilAllowed(int frame)
{
    std::unique_lock lock(_mutex);
    _allowedChanged.wait(lock, [&] { return _allowed >= frame || _stopping; });
}
