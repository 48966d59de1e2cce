#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the weighings list asks of the table: a period in Unix seconds (both bounds included), a
// producer and a product named as `foldName` compares names, and a group of statuses. An absent
// criterion keeps every row. A weighing is dated by its second weighing date, else its first.
struct WeighingsListQuery {
    enum class Statuses { completed, cancelled, inProgress };

    std::optional<qint64> fromSeconds;
    std::optional<qint64> toSeconds;
    std::optional<QString> farmerName;
    std::optional<QString> productName;
    // completed / cancelled: that stored text; inProgress: every other text.
    std::optional<Statuses> statuses;
    // How two names are compared: equal once both are folded. Needed when a name is given.
    QString (*foldName)(const QString &) = nullptr;
};

// The listed weighings as ids in the list's order (latest date first, undated last, ties in
// ascending id), and the sum of the net weights of the completed ones, added in that order.
struct WeighingsListRows {
    QList<qint64> ids;
    double completedNetWeight = 0;
};

// Every weighing counted, and the distinct non-empty names of the producers and products they
// name, sorted by character code.
struct WeighingsOverviewRows {
    qint64 weighingCount = 0;
    QStringList farmerNames;
    QStringList productNames;
};
