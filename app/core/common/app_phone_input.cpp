/*
 * Restricts what can be typed to ten digits, then checks the finished number on demand: validate()
 * passes the text to validatePhone() and shows its message.
 */
#include "core/common/app_phone_input.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

AppPhoneInput::AppPhoneInput(const QString &label, bool enabled, QWidget *parent)
    : AppFormField(QStringLiteral("Telephone"), parent)
{
    Q_UNUSED(label)
    setFieldWidth(fieldWidth);
    setInputEnabled(enabled);
    lineEdit()->setMaxLength(maxDigits);
    lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // This limits the characters only; the prefix and the exact length are left to
    // validatePhone().
    lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxDigits)), lineEdit()));
}

std::optional<QString> AppPhoneInput::validatePhone(const QString &text)
{
    if (text.isEmpty()) {
        return QStringLiteral("Le numéro de téléphone est obligatoire");
    }
    // 01, 05 or 07 and eight more digits: 0712345678 passes, 0212345678 and 071234567 do not.
    static const QRegularExpression rule(QStringLiteral("^(01|05|07)[0-9]{8}$"));
    if (!rule.match(text).hasMatch()) {
        return QStringLiteral("Numéro de téléphone invalide");
    }
    return std::nullopt;
}

bool AppPhoneInput::validate()
{
    const std::optional<QString> message = validatePhone(text());
    // No message becomes an empty string, which clears an earlier error.
    setErrorText(message.value_or(QString()));
    return !message.has_value();
}
