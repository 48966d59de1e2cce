#pragma once

#include "core/database/app_database.h"
#include "database/raw_database_file.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>

// A database file in a fresh temporary folder, reached through AppDatabase and directly.
class DatabaseFixture : public ::testing::Test {
protected:
    QString path() const { return _dir.filePath(QStringLiteral("tarvelo.db")); }

    AppDatabase &database()
    {
        if (!_database) {
            _database = std::make_unique<AppDatabase>(path());
        }
        return *_database;
    }

    // Closes the connection, so the next operation opens the file again.
    void reopen() { _database.reset(); }

    RawDatabaseFile &raw()
    {
        if (!_raw) {
            _raw = std::make_unique<RawDatabaseFile>(path());
        }
        return *_raw;
    }

    // Runs the task to its end; an error it ends with is thrown here. (QCoro::waitFor alone never
    // returns when the awaited task throws.)
    template<typename T>
    static T wait(QCoro::Task<T> task)
    {
        std::exception_ptr error;
        if constexpr (std::is_void_v<T>) {
            QCoro::waitFor(settle(std::move(task), error));
            if (error) {
                std::rethrow_exception(error);
            }
        } else {
            std::optional<T> value = QCoro::waitFor(settle(std::move(task), error));
            if (error) {
                std::rethrow_exception(error);
            }
            return std::move(*value);
        }
    }

    // The message of the DatabaseException that the task ends with; empty when it succeeds.
    template<typename T>
    static QString failureOf(QCoro::Task<T> task)
    {
        try {
            wait(std::move(task));
        } catch (const DatabaseException &error) {
            return error.message();
        }
        return {};
    }

private:
    template<typename T>
    static QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, std::exception_ptr &error)
    {
        try {
            co_return co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        co_return std::nullopt;
    }
    static QCoro::Task<> settle(QCoro::Task<> task, std::exception_ptr &error)
    {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
    }

    QTemporaryDir _dir;
    std::unique_ptr<AppDatabase> _database;
    std::unique_ptr<RawDatabaseFile> _raw;
};
