#pragma once

#include "login_backend.h"
#include "shell/main_screen.h"
#include "support/eventually.h"
#include "support/temporary_documents_directory.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

class AppDatabase;
class ProcessSecondWindowFacility;

// The main window's whole application, wired as at start, on a database file in a temporary
// documents folder, a session token store in memory, the test back-end and real second windows.
class MainScreenFixture : public ::testing::Test {
protected:
    static constexpr int timeout = 30000;

    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<AppDatabase> database() const;
    // A local profile with that role ("operator", "admin", "super_admin").
    void addUser(const QString &username, const QString &role);
    void openMainScreen();
    void logIn(const QString &username);

    QList<QPushButton *> menuEntries() const;
    QStringList menuTitles() const;
    QString highlightedTitle() const;
    QString pageTitle() const;
    QWidget *page() const;
    void choose(const QString &menuTitle);

    std::shared_ptr<TemporaryDocumentsDirectory> documents;
    std::shared_ptr<ProcessSecondWindowFacility> facility;
    std::unique_ptr<LoginBackend> backend;
    std::unique_ptr<MainScreen> screen;
};
