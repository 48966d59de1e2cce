/*
 * Converts capture rules to and from their stored codes, gives their display titles, and checks
 * the window and tolerance typed by the user.
 */
#include "features/serial_port_settings/domain/entities/capture_settings_entity.h"

#include <cmath>

const QString CaptureSettingsEntity::invalidWindowMessage =
    QStringLiteral("Fenetre invalide: un nombre entier de millisecondes entre %1 et %2").arg(minWindowMs).arg(maxWindowMs);
const QString CaptureSettingsEntity::invalidToleranceMessage =
    QStringLiteral("Tolerance invalide: un nombre de kg superieur a 0 et au plus %1").arg(maxToleranceKg);

QString CaptureSettingsEntity::codeOf(CaptureRule rule)
{
    // No default label, so compilers can warn when a rule is added without a case. A new rule also
    // needs a branch in ruleOf, or it would be saved and then read back as any.
    switch (rule) {
    case CaptureRule::indicator:
        return QStringLiteral("indicator");
    case CaptureRule::motionless:
        return QStringLiteral("motionless");
    case CaptureRule::any:
        break;
    }
    return QStringLiteral("any");
}

CaptureRule CaptureSettingsEntity::ruleOf(const QString &code)
{
    // The comparison is exact and case-sensitive: "Indicator" reads as any.
    if (code == QStringLiteral("indicator")) {
        return CaptureRule::indicator;
    }
    if (code == QStringLiteral("motionless")) {
        return CaptureRule::motionless;
    }
    return CaptureRule::any;
}

QString CaptureSettingsEntity::titleOf(CaptureRule rule)
{
    switch (rule) {
    case CaptureRule::indicator:
        return QStringLiteral("Lecture stable (indicateur)");
    case CaptureRule::motionless:
        return QStringLiteral("Lecture stable (poids immobile)");
    case CaptureRule::any:
        break;
    }
    return QStringLiteral("Toute lecture");
}

std::optional<int> CaptureSettingsEntity::parseWindowMs(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // The range is checked on the 64-bit value, before narrowing: 4294967396 is refused here,
    // where a cast to a 32-bit int first would give 100. " 1500 " gives 1500; "99", "1.5" and
    // empty text give none.
    if (!ok || value < minWindowMs || value > maxWindowMs) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<double> CaptureSettingsEntity::parseToleranceKg(const QString &text)
{
    QString number = text.trimmed();
    // "0,5" becomes "0.5". A comma is never a thousands separator: "1,000" reads as 1 kg.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    // NaN compares false with both bounds, so it needs the isfinite check to be refused.
    if (!ok || !std::isfinite(value) || value <= 0 || value > maxToleranceKg) {
        return std::nullopt;
    }
    return value;
}
