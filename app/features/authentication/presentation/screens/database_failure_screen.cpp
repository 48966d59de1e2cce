/*
 * Builds a card that explains why the database could not be opened and offers two buttons. Texts
 * are added from top to bottom: the reason, then the file and the detail when they are known, then
 * the buttons. Clicks are only forwarded as signals, so whoever owns the screen does the retrying
 * or quitting and removes the screen.
 */
#include "features/authentication/presentation/screens/database_failure_screen.h"

#include "features/authentication/presentation/widgets/auth_submit_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// In pixels, wider than the log-in card (420) because paths and error details can be long.
constexpr int failureCardWidth = 520;
}

DatabaseFailureScreen::DatabaseFailureScreen(const DatabaseOpenFailure &failure, QWidget *parent)
    : AuthCardFrame(failureCardWidth, parent), _retry(new AuthSubmitButton(QStringLiteral("Reessayer"), this)),
      _quit(new QPushButton(QStringLiteral("Quitter"), this))
{
    setObjectName(QStringLiteral("DatabaseFailureScreen"));
    _addText(QStringLiteral("databaseFailureReason"), DatabaseOpenFailure::reasonText(failure.reason),
             QStringLiteral("color: #C62828; font-size: 18px; font-weight: 600;"));
    // With no path the whole line is left out, rather than showing the "Fichier : " prefix with
    // nothing behind it.
    if (!failure.filePath.isEmpty()) {
        _addText(QStringLiteral("databaseFailureFile"), QStringLiteral("Fichier : ") + failure.filePath,
                 QStringLiteral("color: #424242; font-size: 13px;"));
    }
    if (!failure.detail.isEmpty()) {
        _addText(QStringLiteral("databaseFailureDetail"), failure.detail, QStringLiteral("color: #757575; font-size: 13px;"));
    }

    _retry->setObjectName(QStringLiteral("retryButton"));
    _quit->setObjectName(QStringLiteral("quitButton"));
    _quit->setMinimumHeight(40);
    _quit->setCursor(Qt::PointingHandCursor);
    _quit->setStyleSheet(QStringLiteral("QPushButton { color: #C62828; background: transparent; border: 1px solid #C62828;"
                                        " border-radius: 16px; font-weight: 600; }"));
    contentLayout()->addWidget(_retry);
    contentLayout()->addWidget(_quit);
    // Signal connected to signal: the click is passed on without any change to this screen, which
    // stays usable if the retry fails.
    connect(_retry, &QPushButton::clicked, this, &DatabaseFailureScreen::retryRequested);
    connect(_quit, &QPushButton::clicked, this, &DatabaseFailureScreen::quitRequested);
}

// The path and SQLite's words come from outside: shown as they are, never as markup.
QLabel *DatabaseFailureScreen::_addText(const QString &objectName, const QString &text, const QString &style)
{
    auto *label = new QLabel(this);
    label->setObjectName(objectName);
    // Set before the text: a QLabel otherwise guesses the format and could render a path or
    // message containing tags as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Lets the user select and copy the path or the error with the mouse, for instance to report
    // it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(style);
    contentLayout()->addWidget(label);
    return label;
}
