/*
 * Reads the start arguments into one value. The JSON is looked at only when the first argument is
 * "multi_window"; isClientDisplay() then tests its "windowType".
 */
#include "core/dependencies/start_arguments.h"

#include <QJsonDocument>

bool StartArguments::isClientDisplay() const
{
    return isSecondWindow && windowArguments.value(QStringLiteral("windowType")).toString() == QStringLiteral("clientDisplay");
}

StartArguments StartArguments::parse(const QStringList &arguments)
{
    StartArguments parsed;
    if (arguments.isEmpty() || arguments.first() != QStringLiteral("multi_window")) {
        return parsed;
    }
    parsed.isSecondWindow = true;
    // QStringList::value() gives an empty string when fewer than three arguments came, where at(2)
    // would assert.
    const QString json = arguments.value(2);
    if (!json.isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
        if (document.isObject()) {
            parsed.windowArguments = document.object();
        }
    }
    return parsed;
}
