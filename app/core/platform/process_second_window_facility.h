#pragma once

#include "core/platform/second_window_facility.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QTemporaryDir;
class SecondWindowProcess;

// Second windows as second processes of this program ("<program> --window-server <socket>
// multi_window <id> <json>"), each reached over a local socket that only this user can open: the
// socket lives in a private folder and the server restricts it to the user.
class ProcessSecondWindowFacility : public QObject, public ISecondWindowFacility {
    Q_OBJECT
public:
    static constexpr int startTimeoutMs = 30000;
    static inline const QString serverOption = QStringLiteral("--window-server");

    // `program` defaults to this program.
    explicit ProcessSecondWindowFacility(QString program = {}, QObject *parent = nullptr);
    ~ProcessSecondWindowFacility() override;

    QCoro::Task<qint64> createWindow(QString arguments) override;
    QCoro::Task<> setWindowTitle(qint64 windowId, QString title) override;
    QCoro::Task<> setWindowFrame(qint64 windowId, QRect frame) override;
    QCoro::Task<> showWindow(qint64 windowId) override;
    QCoro::Task<> closeWindow(qint64 windowId) override;
    QCoro::Task<QString> invokeMethod(qint64 windowId, QString method, QString argument) override;
    // The main window answers no calls.
    void setMethodHandler(MethodHandler) override {}

    // The texts of the window's named labels that are shown, as a JSON object keyed by name; lets
    // diagnostics and tests see what a second window shows.
    QCoro::Task<QString> windowTexts(qint64 windowId);

    // The windows whose process is still connected.
    int openWindowCount() const;
    QString serverName() const;

Q_SIGNALS:
    void windowStartSettled(qint64 windowId);

private:
    void ensureServer();
    void onNewConnection();
    void onHello(QLocalSocket *socket);
    QCoro::Task<QString> request(qint64 windowId, QJsonObject operation);

    QString _program;
    std::unique_ptr<QTemporaryDir> _socketFolder;
    QLocalServer *_server = nullptr;
    qint64 _nextWindowId = 0;
    QMap<qint64, QPointer<SecondWindowProcess>> _windows;
};
