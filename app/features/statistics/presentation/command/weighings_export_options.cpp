/*
 * Turns the argument list into a WeighingsExportOptions through a table that maps each option name
 * to a function storing its value. Such a function returns an empty text when it accepts the value
 * and a French message when it does not. The parse loop copies that text into the error field and
 * stops at the first one, so the caller must test error before using the other fields.
 */
#include "features/statistics/presentation/command/weighings_export_options.h"

#include <QDate>

#include <functional>
#include <map>

namespace {

using Setter = std::function<QString(WeighingsExportOptions &, const QString &)>;

// Accepts only a real calendar date: 31/02/2025 is refused, and `date` then keeps what it had.
// Both texts go into one arg call, so a "%2" typed by the user is not substituted again.
QString readDate(std::optional<QDate> &date, const QString &option, const QString &text)
{
    const QDate read = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!read.isValid()) {
        return QStringLiteral("Date invalide pour %1: \"%2\" (attendu jj/mm/aaaa, par exemple 01/01/2025)").arg(option, text);
    }
    date = read;
    return {};
}

// The table is built at the first call and shared afterwards. A new option needs an entry here and
// a mention in usage().
const std::map<QString, Setter> &setters()
{
    static const std::map<QString, Setter> table{
        {QStringLiteral("--format"),
         [](WeighingsExportOptions &options, const QString &value) -> QString {
             // The comparison is case-sensitive: "PDF" gets the error message. The lambda states
             // its return type because `{}` alone gives the compiler nothing to deduce.
             if (value == QStringLiteral("pdf")) {
                 options.format = WeighingsExportFormat::pdf;
             } else if (value == QStringLiteral("doc")) {
                 options.format = WeighingsExportFormat::word;
             } else if (value == QStringLiteral("csv")) {
                 options.format = WeighingsExportFormat::csv;
             } else {
                 return QStringLiteral("Format inconnu: \"%1\" (pdf, doc ou csv)").arg(value);
             }
             return {};
         }},
        {QStringLiteral("--output"),
         [](WeighingsExportOptions &options, const QString &value) {
             // An empty value, as in "--output=", is reported here, so it gets its own message
             // instead of the one for a missing option.
             options.outputPath = value;
             return value.isEmpty() ? QStringLiteral("Fichier de sortie vide apres --output") : QString();
         }},
        {QStringLiteral("--database"),
         [](WeighingsExportOptions &options, const QString &value) {
             options.databasePath = value;
             return value.isEmpty() ? QStringLiteral("Fichier de base de donnees vide apres --database") : QString();
         }},
        {QStringLiteral("--du"), [](WeighingsExportOptions &options, const QString &value) { return readDate(options.filter.startDate, QStringLiteral("--du"), value); }},
        {QStringLiteral("--au"), [](WeighingsExportOptions &options, const QString &value) { return readDate(options.filter.endDate, QStringLiteral("--au"), value); }},
        {QStringLiteral("--client"),
         [](WeighingsExportOptions &options, const QString &value) {
             // An empty name is accepted and stored as it is.
             options.filter.farmerName = value;
             return QString();
         }},
        {QStringLiteral("--produit"),
         [](WeighingsExportOptions &options, const QString &value) {
             options.filter.productName = value;
             return QString();
         }},
        {QStringLiteral("--statut"),
         [](WeighingsExportOptions &options, const QString &value) -> QString {
             static const std::map<QString, WeighingStatus> statuses{{QStringLiteral("terminee"), WeighingStatus::completed},
                                                                     {QStringLiteral("en_cours"), WeighingStatus::inProgress},
                                                                     {QStringLiteral("annulee"), WeighingStatus::cancelled}};
             // A lookup by find leaves the filter's status untouched when the word is unknown.
             const auto found = statuses.find(value);
             if (found == statuses.end()) {
                 return QStringLiteral("Statut inconnu: \"%1\" (terminee, en_cours ou annulee)").arg(value);
             }
             options.filter.status = found->second;
             return {};
         }},
    };
    return table;
}

} // namespace

WeighingsExportOptions WeighingsExportOptions::parse(const QStringList &arguments)
{
    WeighingsExportOptions options;
    bool hasFormat = false;
    // Options may come in any order, and a repeated one overwrites its earlier value, so the last
    // wins.
    for (qsizetype i = 0; i < arguments.size() && options.error.isEmpty(); ++i) {
        QString name = arguments.at(i);
        std::optional<QString> value;
        // Splits at the first "=" only: "--du=01/01/2025" has it at index 4, giving "--du" and
        // "01/01/2025", while "--client=A=B" keeps "A=B" as the value. Without the leading "--"
        // the argument stays whole and is looked up as it stands.
        if (const qsizetype equals = name.indexOf(QLatin1Char('=')); name.startsWith(QStringLiteral("--")) && equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        const auto setter = setters().find(name);
        if (setter == setters().end()) {
            options.error = QStringLiteral("Option inconnue: \"%1\"").arg(arguments.at(i));
            break;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("Valeur manquante apres %1").arg(name);
                break;
            }
            // Advancing i consumes the value, so it is not read as an option name next. Whatever
            // follows is taken, even a text starting with "--".
            value = arguments.at(++i);
        }
        // The format field starts as pdf, so its value cannot tell whether --format was given;
        // this flag can.
        hasFormat = hasFormat || name == QStringLiteral("--format");
        options.error = setter->second(options, *value);
    }
    // Missing options are looked for only when nothing failed earlier, which keeps the first
    // error.
    if (options.error.isEmpty() && !hasFormat) {
        options.error = QStringLiteral("Option --format manquante (pdf, doc ou csv)");
    } else if (options.error.isEmpty() && options.outputPath.isEmpty()) {
        options.error = QStringLiteral("Option --output manquante");
    }
    return options;
}

QString WeighingsExportOptions::usage()
{
    return QStringLiteral("Usage: tarvelo export --format pdf|doc|csv --output FICHIER [--du jj/mm/aaaa] [--au jj/mm/aaaa] "
                          "[--client NOM] [--produit NOM] [--statut terminee|en_cours|annulee] [--database FICHIER]");
}
