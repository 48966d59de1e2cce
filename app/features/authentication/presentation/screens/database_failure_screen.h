#pragma once

#include "core/database/sqlite/database_open_failure.h"
#include "features/authentication/presentation/widgets/auth_card_frame.h"

class QLabel;
class QPushButton;

// Shown by the authentication gate in place of the log-in when the database file cannot be
// used at start: why, which file, what SQLite or the system said, and the two ways out. It stays
// until the user chooses one.
class DatabaseFailureScreen : public AuthCardFrame {
    Q_OBJECT
public:
    explicit DatabaseFailureScreen(const DatabaseOpenFailure &failure, QWidget *parent = nullptr);

    QPushButton *retryButton() const { return _retry; }
    QPushButton *quitButton() const { return _quit; }

Q_SIGNALS:
    void retryRequested();
    void quitRequested();

private:
    QLabel *_addText(const QString &objectName, const QString &text, const QString &style);

    QPushButton *_retry;
    QPushButton *_quit;
};
