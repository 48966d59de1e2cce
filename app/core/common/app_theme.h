#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

// The one light theme of the application, in the station's greens, and its palette names.
class AppTheme {
public:
    static constexpr QRgb primaryColor = 0xFF0D490F;
    static constexpr QRgb secondaryGreen = 0xFF2C602E;
    static constexpr QRgb lightGreen = 0xFF9FC29F;
    static constexpr QRgb fieldFill = 0xFFF6F8F6;
    static constexpr QRgb fieldBorder = 0xFFE0E9E0;
    static constexpr QRgb disabledFill = 0xFFE7E6E6;
    static constexpr QRgb disabledText = 0xFF8A8A8A;
    static constexpr QRgb errorRed = 0xFFD32F2F;
    static constexpr QRgb successGreen = 0xFF2E7D32;

    static AppTheme lightTheme();

    const QPalette &palette() const { return _palette; }
    const QString &styleSheet() const { return _styleSheet; }

    // Sets the palette, the style sheet and the icon font on the whole application.
    void applyTo(QApplication &application) const;

    // "#RRGGBB" of a palette colour, for style sheets.
    static QString css(QRgb color);

private:
    AppTheme(QPalette palette, QString styleSheet);

    QPalette _palette;
    QString _styleSheet;
};
