#pragma once

#include "core/platform/second_window_facility.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QLocalSocket;
class SecondWindowListener;
class SecondWindowProcess;

// Second windows as second processes of this program ("<program> --window-server <socket>
// multi_window <id> <json>"), each reached over a local socket that only this user can open
// (SecondWindowListener). A window whose connection has ended is forgotten at once; its process is
// given a moment to go by itself, then killed, without waiting on this thread.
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
    // For measures: the window's named labels painted with a new text since the last call, as a
    // JSON array of {"name", "text", "at"} ("at": steady clock, nanoseconds). The first call starts
    // the noting and gives an empty array.
    QCoro::Task<QString> windowPaints(qint64 windowId);

    // The windows whose process is still connected.
    int openWindowCount() const;
    QString serverName() const;

private:
    void onWindowIntroduced(QLocalSocket *socket, qint64 windowId);
    QCoro::Task<QString> request(qint64 windowId, QJsonObject operation);

    QString _program;
    SecondWindowListener *_listener;
    qint64 _nextWindowId = 0;
    QMap<qint64, QPointer<SecondWindowProcess>> _windows;
};
