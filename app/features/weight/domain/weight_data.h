#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>

// One reading of the scale, made from one frame of the indicator's text.
struct WeightData {
    QString raw;
    std::optional<double> weight;
    QString unit = QStringLiteral("kg");
    bool isStable = false;
    QDateTime timestamp;

    bool operator==(const WeightData &other) const = default;

    // The weight in kilograms, converted from the reading's unit (g, lb, oz; kg unchanged).
    std::optional<double> kilograms() const;

    // Parses a frame such as "ST,GS,+0012.50kg\r\n": the first number is the weight, the unit
    // word right after it gives the unit (kg when there is none), "ST" marks a stable weight.
    static WeightData fromRawString(const QString &raw);

    // The byte form used on the wire: one character per byte.
    static WeightData fromFrame(const QByteArray &frame) { return fromRawString(QString::fromLatin1(frame)); }
};

Q_DECLARE_METATYPE(WeightData)
