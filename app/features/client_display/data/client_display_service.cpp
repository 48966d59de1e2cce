#include "features/client_display/data/client_display_service.h"

#include "core/platform/second_window_facility.h"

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

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void writeDebugLine(const QString &prefix, std::exception_ptr error)
{
    qDebug().noquote() << prefix + describe(error);
}

} // namespace

ClientDisplayService::ClientDisplayService(std::shared_ptr<ISecondWindowFacility> facility, QObject *parent)
    : QObject(parent), _facility(std::move(facility))
{
}

QCoro::Task<bool> ClientDisplayService::openWindow(std::optional<QString> companyName)
{
    QPointer<ClientDisplayService> self(this);
    if (_isOpen && _windowId) {
        const bool shown = co_await _showHeldWindow();
        if (!self || shown) {
            co_return shown;
        }
    }
    std::exception_ptr error;
    try {
        co_await _createWindow(companyName.value_or(QString()));
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) {
        co_return false;
    }
    if (error) {
        writeDebugLine(QStringLiteral("Error opening client display window: "), error);
        // A window half set up is not left behind: the next openWindow starts afresh.
        co_await closeWindow();
        co_return false;
    }
    co_return true;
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

QCoro::Task<> ClientDisplayService::_createWindow(QString companyName)
{
    if (!_facility) {
        throw SecondWindowException("no second window facility");
    }
    const std::shared_ptr<ISecondWindowFacility> facility = _facility;
    QPointer<ClientDisplayService> self(this);
    const qint64 windowId = co_await facility->createWindow(startArguments(companyName));
    if (!self) {
        co_return;
    }
    _windowId = windowId;
    co_await facility->setWindowTitle(windowId, windowTitle);
    co_await facility->setWindowFrame(windowId, QRect(100, 100, 800, 600));
    co_await facility->showWindow(windowId);
    if (self && _windowId == windowId) {
        _isOpen = true;
    }
}

QCoro::Task<> ClientDisplayService::closeWindow()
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
