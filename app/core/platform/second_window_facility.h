#pragma once

#include <QCoro/QCoroTask>
#include <QRect>
#include <QString>

#include <functional>
#include <stdexcept>

// Raised by the second-window facility when a window cannot be created or reached.
class SecondWindowException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creates further top-level windows of the application and carries named calls to them. The main
// window uses the window operations; a second window registers the handler of the calls it gets.
// Every operation raises SecondWindowException when it fails.
class ISecondWindowFacility {
public:
    using MethodHandler = std::function<QString(const QString &method, const QString &argument)>;

    virtual ~ISecondWindowFacility() = default;

    // Starts a window given its start-argument text; returns the window's identifier.
    virtual QCoro::Task<qint64> createWindow(QString arguments) = 0;
    virtual QCoro::Task<> setWindowTitle(qint64 windowId, QString title) = 0;
    virtual QCoro::Task<> setWindowFrame(qint64 windowId, QRect frame) = 0;
    virtual QCoro::Task<> showWindow(qint64 windowId) = 0;
    virtual QCoro::Task<> closeWindow(qint64 windowId) = 0;
    // Sends a call to the window and returns its reply.
    virtual QCoro::Task<QString> invokeMethod(qint64 windowId, QString method, QString argument) = 0;

    // Inside a second window: the one handler that answers the calls of the main window.
    virtual void setMethodHandler(MethodHandler handler) = 0;
};
