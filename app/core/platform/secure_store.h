#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The platform's protected credential store (the session token lives there).
class ISecureStore {
public:
    virtual ~ISecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};
