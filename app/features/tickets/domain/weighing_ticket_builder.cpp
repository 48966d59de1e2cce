/*
 * Formats the facts of a weighing into the strings of a WeighingTicket, without any input or
 * output of its own. build() fills the ticket from three helpers, for the company, the details and
 * the weights, and from a few direct conversions. Missing details and figures become a dash, while
 * missing company data and a missing digest stay empty, which makes the painter leave their lines
 * out.
 */
#include "features/tickets/domain/weighing_ticket_builder.h"

namespace {

const QString none = QStringLiteral("-");
const QString dateFormat = QStringLiteral("dd/MM/yyyy HH:mm");

// Text made only of spaces counts as missing and gives the dash; other text is passed on
// untrimmed.
QString orNone(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty() ? *text : none;
}

QString dateText(const std::optional<QDateTime> &date)
{
    return date ? date->toString(dateFormat) : none;
}

// Without a date the name stands alone, so the label does not end in a dash.
QString weighingLabel(const QString &name, const std::optional<QDateTime> &date)
{
    return date ? name + QStringLiteral("  ") + dateText(date) : name;
}

QString marked(const QString &weight, bool manual)
{
    return manual ? weight + WeighingTicketBuilder::manualMark : weight;
}

// A blank value adds nothing, not even its prefix, so no line reads just "Tel: ".
void addIfSet(QStringList &lines, const QString &prefix, const QString &value)
{
    if (!value.trimmed().isEmpty()) {
        lines.append(prefix + value.trimmed());
    }
}

} // namespace

WeighingTicket WeighingTicketBuilder::build(const WeighingTicketFacts &facts)
{
    const WeighingEntity &weighing = facts.weighing;
    WeighingTicket ticket;
    ticket.companyLines = companyLines(facts.company);
    ticket.code = weighing.weighingCode;
    ticket.duplicate = facts.duplicate;
    ticket.details = details(weighing);
    ticket.weights = weights(facts);
    ticket.weighedBy = orNone(weighing.userName);
    ticket.digest = facts.digest.value_or(QString());
    // One manual weight is enough for the footnote, which explains the mark that weights() puts
    // behind that figure.
    ticket.hasManualWeight = facts.weight1Manual || facts.weight2Manual;
    // The quotes keep the "a" as a letter; bare, Qt would read it as the am/pm marker.
    ticket.issuedAt = facts.issuedAt.toString(QStringLiteral("dd/MM/yyyy 'a' HH:mm"));
    return ticket;
}

QString WeighingTicketBuilder::weightText(const std::optional<double> &kilograms)
{
    return kilograms ? QString::number(*kilograms, 'f', 3) + QStringLiteral(" kg") : none;
}

// The name is added first because the painter gives the first line the large bold style. Without
// settings the list is empty and the ticket has no heading.
QStringList WeighingTicketBuilder::companyLines(const std::optional<CompanySettingsEntity> &company)
{
    QStringList lines;
    if (!company) {
        return lines;
    }
    addIfSet(lines, QString(), company->name);
    addIfSet(lines, QString(), company->address);
    if (!company->poBox.trimmed().isEmpty()) {
        addIfSet(lines, QStringLiteral("BP "), company->poBox);
    }
    // City and country share one line; the comma appears only when both are filled in, so a city
    // alone prints as just its name.
    QStringList place;
    addIfSet(place, QString(), company->city);
    addIfSet(place, QString(), company->country);
    if (!place.isEmpty()) {
        lines.append(place.join(QStringLiteral(", ")));
    }
    addIfSet(lines, QStringLiteral("Tel: "), company->phone);
    addIfSet(lines, QStringLiteral("E-mail: "), company->email);
    return lines;
}

QList<TicketLine> WeighingTicketBuilder::details(const WeighingEntity &weighing)
{
    return {
        {QStringLiteral("Producteur"), orNone(weighing.farmerName)},
        {QStringLiteral("Produit"), orNone(weighing.productName)},
        {QStringLiteral("Contenant"), orNone(weighing.container)},
        {QStringLiteral("Immatriculation"), orNone(weighing.licensePlate)},
        {QStringLiteral("Transporteur"), orNone(weighing.transporter)},
        {QStringLiteral("Provenance"), orNone(weighing.origin)},
        {QStringLiteral("Representant"), orNone(weighing.representative)},
        {QStringLiteral("Reference document"), orNone(weighing.documentReference)},
    };
}

QList<TicketLine> WeighingTicketBuilder::weights(const WeighingTicketFacts &facts)
{
    const WeighingEntity &weighing = facts.weighing;
    const QString refraction =
        weighing.refraction ? QString::number(*weighing.refraction, 'f', 1) + QStringLiteral(" %") : none;
    return {
        {weighingLabel(QStringLiteral("1ere pesee"), weighing.weighingDate1), marked(weightText(weighing.weight1), facts.weight1Manual)},
        {weighingLabel(QStringLiteral("2eme pesee"), weighing.weighingDate2), marked(weightText(weighing.weight2), facts.weight2Manual)},
        {QStringLiteral("Poids net"), weightText(weighing.netWeight), true},
        {QStringLiteral("Refraction"), refraction},
        {QStringLiteral("Poids apres refraction"), weightText(weighing.refractedWeight)},
        {QStringLiteral("Prix unitaire"), facts.unitPriceText.value_or(none)},
        {QStringLiteral("Montant a payer"), facts.amountText.value_or(none), true},
    };
}
