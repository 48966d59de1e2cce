#pragma once

#include <QString>

#include <optional>

// What the journal records about one write of a weighing besides the row itself: the kind of
// event, the weight and where it came from (the indicator's frame text exactly as received for a
// scale weight, the reason for a manual weight or a void) and who did it.
struct WeighingJournalNote {
    static inline const QString opening = QStringLiteral("opening");
    static inline const QString firstWeight = QStringLiteral("first_weight");
    static inline const QString secondWeight = QStringLiteral("second_weight");
    static inline const QString voided = QStringLiteral("void");
    static inline const QString update = QStringLiteral("update");
    static inline const QString scale = QStringLiteral("scale");
    static inline const QString manual = QStringLiteral("manual");

    QString kind;
    std::optional<double> weight{};
    std::optional<QString> source{};
    std::optional<QString> frame{};
    std::optional<QString> reason{};
    std::optional<qint64> userId{};

    bool operator==(const WeighingJournalNote &) const = default;
};
