#pragma once

#include "core/common/app_theme.h"

#include <QApplication>

// The application's theme (palette and style sheet) on the test's application while it lives,
// for tests of what the user sees; the earlier look comes back after.
class AppliedTheme {
public:
    AppliedTheme() : _palette(QApplication::palette()), _styleSheet(qApp->styleSheet())
    {
        const AppTheme theme = AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        qApp->setStyleSheet(theme.styleSheet());
    }
    ~AppliedTheme()
    {
        qApp->setStyleSheet(_styleSheet);
        QApplication::setPalette(_palette);
    }
    AppliedTheme(const AppliedTheme &) = delete;
    AppliedTheme &operator=(const AppliedTheme &) = delete;

private:
    QPalette _palette;
    QString _styleSheet;
};
