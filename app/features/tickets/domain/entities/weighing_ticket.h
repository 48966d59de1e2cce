#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One line of a ticket: a label and its value, the value in bold for the figures that settle the
// payment.
struct TicketLine {
    QString label;
    QString value;
    bool emphasised = false;

    bool operator==(const TicketLine &) const = default;
};

// Everything a weighing ticket prints, as finished texts: the painter only lays them out.
struct WeighingTicket {
    QStringList companyLines;
    QString code;
    bool duplicate = false;
    QList<TicketLine> details;
    QList<TicketLine> weights;
    QString weighedBy;
    QString digest;
    bool hasManualWeight = false;
    QString issuedAt;

    bool operator==(const WeighingTicket &) const = default;
};
