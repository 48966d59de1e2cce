#pragma once

#include <QDateTime>
#include <QString>

#include <bit>
#include <cstdint>
#include <limits>

// How CompactOptional<T> marks absence inside a T: `absent()` is the mark, `isAbsent` finds it,
// and `present` turns a value that would read as the mark into the nearest value that does not.
template<typename T>
struct CompactAbsence;

// A text is absent when null. A present text is never null: an empty one is kept as an empty,
// non-null string, so that "no text" and "an empty text typed as such" stay apart.
template<>
struct CompactAbsence<QString> {
    static QString absent() { return QString(); }
    static bool isAbsent(const QString &text) { return text.isNull(); }
    static QString present(QString text) { return text.isNull() ? QString(QLatin1String("")) : text; }
};

// A number is absent as one particular NaN, which no arithmetic produces (their NaNs carry no
// payload). A present number with that very pattern is kept as the plain NaN.
template<>
struct CompactAbsence<double> {
    static constexpr std::uint64_t absentBits = 0x7ff8'0000'00ab'5e17ULL;

    static double absent() { return std::bit_cast<double>(absentBits); }
    static bool isAbsent(double number) { return std::bit_cast<std::uint64_t>(number) == absentBits; }
    static double present(double number) { return isAbsent(number) ? std::numeric_limits<double>::quiet_NaN() : number; }
};

// A date-time is absent when null. A null date-time cannot be present: it reads as absent, as it
// is stored (NULL) anyway.
template<>
struct CompactAbsence<QDateTime> {
    static QDateTime absent() { return QDateTime(); }
    static bool isAbsent(const QDateTime &dateTime) { return dateTime.isNull(); }
    static QDateTime present(QDateTime dateTime) { return dateTime; }
};
