/*
 * Builds a palette and a style sheet from the same colour constants and installs both on the
 * application. lightTheme() makes the pair: lightPalette() sets the colour roles for what the
 * style draws, and lightStyleSheet() replaces the @names of a template by hex colours from css().
 * Nothing changes on screen until applyTo() hands them to Qt, in an order that matters.
 */
#include "core/common/app_theme.h"

#include "core/common/app_icon.h"

#include <QApplication>

namespace {

QPalette lightPalette()
{
    QPalette palette;
    const QColor primary(AppTheme::primaryColor);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(AppTheme::fieldFill));
    palette.setColor(QPalette::WindowText, QColor(0x1C, 0x1B, 0x1F));
    palette.setColor(QPalette::Text, QColor(0x1C, 0x1B, 0x1F));
    palette.setColor(QPalette::Button, QColor(AppTheme::fieldFill));
    palette.setColor(QPalette::ButtonText, primary);
    palette.setColor(QPalette::Highlight, primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, primary);
    palette.setColor(QPalette::PlaceholderText, QColor(AppTheme::disabledText));
    // setColor() without a group writes all groups, so the disabled colours must come after the
    // general ones above.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(AppTheme::disabledText));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(AppTheme::disabledText));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(AppTheme::disabledText));
    return palette;
}

QString lightStyleSheet()
{
    // Where two rules are equally specific, the later one wins. The error border therefore follows
    // the :focus and :disabled rules, and the AppPrimaryButton and AppCancelButton rules follow
    // QPushButton. Class selectors match the name in the meta-object, so renaming a widget class
    // means changing it here too.
    QString sheet = QStringLiteral(R"(
QLabel[role="title"] { color: @primary; font-size: 20px; font-weight: bold; }
QToolBar { background-color: white; border: none; }
QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit {
  background-color: @fieldFill; border: 1px solid @fieldBorder; border-radius: 16px;
  padding: 0px 12px; min-height: 42px; color: #1C1B1F;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QSpinBox:focus,
QDoubleSpinBox:focus, QDateEdit:focus { border: 1px solid @lightGreen; }
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled, QDateEdit:disabled {
  background-color: @disabledFill; border: 1px solid @fieldBorder; color: @disabledText;
}
QLineEdit[error="true"], QLineEdit[error="true"]:focus { border: 1px solid @error; }
QLabel#fieldLabel { color: @primary; font-size: 12px; }
QLabel#fieldError { color: @error; font-size: 12px; }
QPushButton { border-radius: 16px; }
QPushButton[flat="true"], QToolButton { color: @primary; }
AppPrimaryButton, AppCancelButton {
  background-color: @fieldFill; border: none; border-radius: 16px; padding: 16px; font-size: 18px;
}
AppPrimaryButton { color: @primary; }
AppCancelButton { color: @error; }
AppPrimaryButton:pressed, AppCancelButton:pressed { background-color: @fieldBorder; }
AppValidationButton {
  background-color: @secondary; color: white; border: none; border-radius: 16px; padding: 16px;
  font-size: 18px;
}
AppValidationButton:pressed { background-color: @primary; }
AppValidationButton:disabled { color: @disabledText; }
QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: @primary; }
QCalendarWidget QToolButton { color: white; background-color: transparent; border: none; padding: 4px 8px; font-weight: bold; }
QCalendarWidget QToolButton:hover { background-color: @secondary; border-radius: 6px; }
QCalendarWidget QSpinBox { min-height: 0px; border-radius: 6px; padding: 0px 4px; }
QCalendarWidget QMenu { background-color: white; color: #1C1B1F; }
AppNotice { color: white; border-radius: 8px; padding: 12px 20px; font-size: 14px; }
AppNotice[kind="success"] { background-color: @success; }
AppNotice[kind="error"] { background-color: @error; }
AppNotice QPushButton#noticeAction {
  color: white; background-color: transparent; border: 1px solid white; border-radius: 6px;
  padding: 4px 10px; font-weight: bold;
}
AppNotice QPushButton#noticeAction:pressed { background-color: rgba(255, 255, 255, 60); }
)");
    // Each @name in the template needs a row here, or it stays in the sheet as written. No name
    // may begin with another: with "@error" replaced first, an "@errorDark" would turn into
    // "#d32f2fDark".
    const std::pair<const char *, QRgb> names[] = {
        {"@primary", AppTheme::primaryColor}, {"@secondary", AppTheme::secondaryGreen},
        {"@lightGreen", AppTheme::lightGreen}, {"@fieldFill", AppTheme::fieldFill},
        {"@fieldBorder", AppTheme::fieldBorder}, {"@disabledFill", AppTheme::disabledFill},
        {"@disabledText", AppTheme::disabledText}, {"@error", AppTheme::errorRed},
        {"@success", AppTheme::successGreen},
    };
    for (const auto &[name, color] : names) {
        sheet.replace(QLatin1String(name), AppTheme::css(color));
    }
    return sheet;
}

} // namespace

AppTheme::AppTheme(QPalette palette, QString styleSheet) : _palette(std::move(palette)), _styleSheet(std::move(styleSheet)) {}

AppTheme AppTheme::lightTheme()
{
    return AppTheme(lightPalette(), lightStyleSheet());
}

void AppTheme::applyTo(QApplication &application) const
{
    // The result is not used: without the font the rest of the theme is still applied.
    AppIcon::loadFont();
    // Changing the style can reset the palette, so the palette is set after it.
    application.setStyle(QStringLiteral("Fusion"));
    application.setPalette(_palette);
    application.setStyleSheet(_styleSheet);
}

QString AppTheme::css(QRgb color)
{
    // HexRgb leaves the alpha out: 0xFFD32F2F gives "#d32f2f".
    return QColor(color).name(QColor::HexRgb);
}
