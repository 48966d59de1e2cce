#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The window that faces the producer, opened at a log-in in screen mode and closed at the end.
class IClientWindow {
public:
    virtual ~IClientWindow() = default;

    // True when the window is open afterwards.
    virtual QCoro::Task<bool> openWindow(std::optional<QString> companyName) = 0;
    virtual QCoro::Task<> closeWindow() = 0;
};
