#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The spreadsheet export: one row per weighing with every column a buyer works with, in the form
// a French spreadsheet opens as it is: UTF-8 with a byte-order mark, ";" between fields, rows
// ended by CR LF, a decimal comma, dates "dd/MM/yyyy HH:mm", and a field holding ";", a double
// quote or a line break written between double quotes (a quote inside doubled). A missing value
// is an empty field. A text from outside (a name, a plate...) that a spreadsheet would take for a
// formula (it starts with =, +, -, @, a tab or a carriage return) is written after an apostrophe,
// so that it shows as text and is never computed.
class WeighingsCsvDocument {
public:
    explicit WeighingsCsvDocument(QList<WeighingEntity> weighings);

    static QStringList columnTitles();
    // The fields of one weighing, in the order of the titles, before quoting.
    static QStringList fields(const WeighingEntity &weighing);

    QString text() const;
    // The text in UTF-8, after the byte-order mark.
    QByteArray utf8() const;

    // The field as written between two separators.
    static QString quoted(const QString &field);
    // A text from outside, kept from being read as a formula.
    static QString plainText(const std::optional<QString> &text);
    // With a decimal comma and at most `decimals` digits after it, trailing zeros kept ("840,500");
    // empty when absent.
    static QString number(const std::optional<double> &value, int decimals);
    // The shortest form that reads back as the same number, with a decimal comma ("2,5", "500").
    static QString shortestNumber(const std::optional<double> &value);

private:
    QList<WeighingEntity> _weighings;
};
