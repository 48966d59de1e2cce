#include "features/client_display/data/client_display_service.h"

#include "core/errors/exception_text.h"
#include "core/platform/second_window_facility.h"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

const QString updateWeightMethod = QStringLiteral("updateWeight");

QString jsonText(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// A JSON object text with its members in the given order (QJsonObject would sort them).
QString compactJson(const QList<QPair<QString, QJsonValue>> &members)
{
    QStringList parts;
    for (const auto &[name, value] : members) {
        parts << jsonText(name) + QLatin1Char(':') + jsonText(value);
    }
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

void writeDebugLine(const QString &prefix, std::exception_ptr error)
{
    qDebug().noquote() << prefix + exceptionText(error);
}

} // namespace

ClientDisplayService::ClientDisplayService(std::shared_ptr<ISecondWindowFacility> facility, QObject *parent)
    : QObject(parent), _facility(std::move(facility))
{
}

// One creation at a time: a call made while another open is under way waits for it, then brings
// its window forward (or opens one if it failed). A close made meanwhile overtakes every open
// called before it: such an open closes its window once it exists and gives false.
QCoro::Task<bool> ClientDisplayService::openWindow(std::optional<QString> companyName)
{
    QPointer<ClientDisplayService> self(this);
    const quint64 call = ++_lastCall;
    while (_pendingOpen) {
        const QFuture<void> settled = *_pendingOpen;
        co_await settled;
        if (!self) {
            co_return false;
        }
    }
    if (_closedSince(call)) {
        co_return false;
    }
    const auto settled = std::make_shared<QPromise<void>>();
    settled->start();
    _pendingOpen = settled->future();
    const QString name = companyName.value_or(QString());
    const bool opened = co_await _open(call, name);
    if (self) {
        _pendingOpen.reset();
    }
    settled->finish();
    co_return opened;
}

QCoro::Task<bool> ClientDisplayService::_open(quint64 call, QString companyName)
{
    QPointer<ClientDisplayService> self(this);
    if (_isOpen && _windowId) {
        const bool shown = co_await _showHeldWindow();
        if (!self) {
            co_return false;
        }
        if (shown) {
            co_return co_await _keepUnlessClosedSince(call);
        }
    }
    std::exception_ptr error;
    try {
        co_await _createWindow(call, companyName);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) {
        co_return false;
    }
    if (error) {
        writeDebugLine(QStringLiteral("Error opening client display window: "), error);
        // A window half set up is not left behind: the next openWindow starts afresh.
        co_await _closeHeldWindow();
        co_return false;
    }
    co_return co_await _keepUnlessClosedSince(call);
}

QCoro::Task<bool> ClientDisplayService::_keepUnlessClosedSince(quint64 call)
{
    if (!_closedSince(call)) {
        co_return true;
    }
    co_await _closeHeldWindow();
    co_return false;
}

bool ClientDisplayService::_closedSince(quint64 call) const
{
    return _lastClose > call;
}

QCoro::Task<bool> ClientDisplayService::_showHeldWindow()
{
    const std::shared_ptr<ISecondWindowFacility> facility = _facility;
    const qint64 windowId = *_windowId;
    QPointer<ClientDisplayService> self(this);
    try {
        co_await facility->showWindow(windowId);
        co_return true;
    } catch (...) {
        // The user closed it and no update has noticed yet: forget it and open a new one.
        writeDebugLine(QStringLiteral("Error showing client display window: "), std::current_exception());
    }
    if (self && _windowId == windowId) {
        _forget();
    }
    co_return false;
}

// Stops between steps once a close has come, leaving what it holds for the caller to close.
QCoro::Task<> ClientDisplayService::_createWindow(quint64 call, QString companyName)
{
    if (!_facility) {
        throw SecondWindowException("no second window facility");
    }
    const std::shared_ptr<ISecondWindowFacility> facility = _facility;
    QPointer<ClientDisplayService> self(this);
    const QString arguments = startArguments(companyName);
    const qint64 windowId = co_await facility->createWindow(arguments);
    if (!self) {
        co_return;
    }
    _windowId = windowId;
    const auto stopped = [&] { return !self || _closedSince(call); };
    if (stopped()) {
        co_return;
    }
    co_await facility->setWindowTitle(windowId, windowTitle);
    if (stopped()) {
        co_return;
    }
    co_await facility->setWindowFrame(windowId, QRect(100, 100, 800, 600));
    if (stopped()) {
        co_return;
    }
    co_await facility->showWindow(windowId);
    if (self && _windowId == windowId) {
        _isOpen = true;
    }
}

// A close during an open waits for it: that open closes its window, and no window is left.
QCoro::Task<> ClientDisplayService::closeWindow()
{
    QPointer<ClientDisplayService> self(this);
    _lastClose = ++_lastCall;
    if (_pendingOpen) {
        const QFuture<void> settled = *_pendingOpen;
        co_await settled;
        // An open called after this close may be under way by now: it stands.
        if (!self || _pendingOpen) {
            co_return;
        }
    }
    co_await _closeHeldWindow();
}

QCoro::Task<> ClientDisplayService::_closeHeldWindow()
{
    if (!_windowId || !_facility) {
        _forget();
        co_return;
    }
    const std::shared_ptr<ISecondWindowFacility> facility = _facility;
    const qint64 windowId = *_windowId;
    _forget();
    try {
        co_await facility->closeWindow(windowId);
    } catch (...) {
    }
}

QCoro::Task<> ClientDisplayService::updateWeight(WeightData reading)
{
    if (!_isOpen || !_windowId) {
        co_return;
    }
    const std::shared_ptr<ISecondWindowFacility> facility = _facility;
    const qint64 windowId = *_windowId;
    QPointer<ClientDisplayService> self(this);
    try {
        co_await facility->invokeMethod(windowId, updateWeightMethod, weightMessage(reading));
    } catch (...) {
        writeDebugLine(QStringLiteral("Error updating weight display: "), std::current_exception());
        // Only the window this send went to is forgotten, not one opened since.
        if (self && _windowId == windowId) {
            _forget();
        }
    }
}

QCoro::Task<> ClientDisplayService::updateConnectionStatus()
{
    if (!_isOpen || !_windowId) {
        co_return;
    }
    const std::shared_ptr<ISecondWindowFacility> facility = _facility;
    try {
        co_await facility->invokeMethod(*_windowId, updateWeightMethod, disconnectedMessage());
    } catch (...) {
        writeDebugLine(QStringLiteral("Error updating connection status: "), std::current_exception());
    }
}

QString ClientDisplayService::weightMessage(const WeightData &reading)
{
    const QString weight = reading.weight ? QString::number(*reading.weight, 'f', 3) : reading.raw;
    return compactJson({{QStringLiteral("weight"), weight},
                        {QStringLiteral("unit"), reading.unit},
                        {QStringLiteral("connected"), true},
                        {QStringLiteral("raw"), reading.raw}});
}

QString ClientDisplayService::startArguments(const QString &companyName)
{
    return compactJson({{QStringLiteral("windowType"), QStringLiteral("clientDisplay")}, {QStringLiteral("companyName"), companyName}});
}

QString ClientDisplayService::disconnectedMessage()
{
    return compactJson({{QStringLiteral("weight"), QStringLiteral("---")},
                        {QStringLiteral("unit"), QStringLiteral("kg")},
                        {QStringLiteral("connected"), false}});
}

void ClientDisplayService::_forget()
{
    _windowId.reset();
    _isOpen = false;
}
