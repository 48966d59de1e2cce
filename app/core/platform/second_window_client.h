#pragma once

#include "core/platform/second_window_facility.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

class QLocalSocket;
class QWidget;
class SecondWindowPaintLog;

// The facility as a second window sees it: the connection to the main window's process, which
// carries the window operations and the calls for the registered handler. The process ends when
// that connection ends.
class SecondWindowClient : public QObject, public ISecondWindowFacility {
    Q_OBJECT
public:
    static constexpr int connectTimeoutMs = 10000;

    explicit SecondWindowClient(QObject *parent = nullptr);

    // Connects and names the window; false when the main window's process cannot be reached.
    bool connectToMainWindow(const QString &serverName, qint64 windowId);
    // The top-level window that the window operations act on.
    void attachWindow(QWidget *window) { _window = window; }

    QCoro::Task<qint64> createWindow(QString) override;
    QCoro::Task<> setWindowTitle(qint64, QString) override;
    QCoro::Task<> setWindowFrame(qint64, QRect) override;
    QCoro::Task<> showWindow(qint64) override;
    QCoro::Task<> closeWindow(qint64) override;
    QCoro::Task<QString> invokeMethod(qint64, QString, QString) override;
    void setMethodHandler(MethodHandler handler) override { _handler = std::move(handler); }

private:
    void onMessages();
    QJsonObject answer(const QJsonObject &operation);
    // The texts of the window's named labels that are shown, as a JSON object keyed by name.
    QString visibleTexts() const;
    // The paints of the window's named labels since the last call; the first call starts noting them.
    QString takePaints();

    QLocalSocket *_socket = nullptr;
    QPointer<QWidget> _window;
    MethodHandler _handler;
    SecondWindowPaintLog *_paintLog = nullptr;
};
