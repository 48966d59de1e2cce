/*
 * Formats the home page's values as display text; the weight texts all go through one number
 * format, so they round alike.
 */
#include "features/home/presentation/home_texts.h"

#include "features/weighings/domain/entities/manual_weight_mark.h"

#include <QLocale>

QString HomeTexts::greeting(const QTime &time)
{
    // The bounds work on whole hours: 11:59 is still "Bonjour", 12:00 and 17:59 are "Bon
    // apres-midi", 18:00 is "Bonsoir". After midnight it is "Bonjour" again.
    if (time.hour() < 12) {
        return QStringLiteral("Bonjour");
    }
    return time.hour() < 18 ? QStringLiteral("Bon apres-midi") : QStringLiteral("Bonsoir");
}

QString HomeTexts::companyName(const std::optional<CompanySettingsEntity> &settings)
{
    return settings ? settings->name : QStringLiteral("Tarvelo");
}

QString HomeTexts::longDate(const QDate &date)
{
    // Qt writes the full day name as "dddd" where the pattern's notation has "EEEE".
    return QLocale(QLocale::French, QLocale::France).toString(date, QStringLiteral("dddd d MMMM yyyy"));
}

QString HomeTexts::oneDecimal(double value)
{
    // The C locale keeps the point and leaves out group separators whatever the system's settings:
    // 1234.56 becomes "1234.6".
    return QLocale::c().toString(value, 'f', 1);
}

QString HomeTexts::kilograms(const std::optional<double> &weight)
{
    return (weight ? oneDecimal(*weight) : QStringLiteral("-")) + QStringLiteral(" kg");
}

QString HomeTexts::firstWeight(const WeighingEntity &weighing)
{
    return kilograms(weighing.weight1) + ManualWeightMark::suffix(weighing.weight1Manual);
}

QString HomeTexts::netWeight(const WeighingEntity &weighing)
{
    return kilograms(weighing.netWeight) + ManualWeightMark::suffix(ManualWeightMark::netWeightIsManual(weighing));
}

QString HomeTexts::averageKilograms(double total, int count)
{
    // The test for zero comes before the division. A total of 700.8 over 2 weighings gives "350.4
    // kg".
    return count == 0 ? QStringLiteral("-") : kilograms(total / count);
}

QString HomeTexts::dayAndTime(const std::optional<QDateTime> &moment)
{
    return moment ? moment->toString(QStringLiteral("dd/MM HH:mm")) : QStringLiteral("-");
}

QString HomeTexts::nameOrDash(const std::optional<QString> &name)
{
    return name && !name->isEmpty() ? *name : QStringLiteral("-");
}
