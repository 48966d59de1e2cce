/*
 * Supplies one fixed set of ticket facts, with set dates instead of the clock, so that tickets
 * built from it can be compared between runs. The figures agree with each other but are not
 * computed here: 1250.5 - 410.5 = 840.0, and 840 at 1 000 makes 840 000. Changing one means
 * changing the others.
 */
#include "sample_ticket.h"

WeighingTicketFacts sampleTicketFacts()
{
    WeighingTicketFacts facts;
    CompanySettingsEntity company;
    company.name = QStringLiteral("Coopérative Agricole de Daloa");
    company.address = QStringLiteral("Rue du Commerce");
    company.city = QStringLiteral("Daloa");
    company.country = QStringLiteral("Côte d'Ivoire");
    company.phone = QStringLiteral("+225 01 02 03 04");
    company.email = QStringLiteral("pesage@coop-daloa.ci");
    facts.company = company;
    // A reference, so the assignments below write into `facts` itself.
    WeighingEntity &weighing = facts.weighing;
    weighing.weighingCode = QStringLiteral("20261215-0001");
    weighing.farmerName = QStringLiteral("Konan Éloïse « l'aînée »");
    weighing.productName = QStringLiteral("Cacao");
    weighing.userName = QStringLiteral("awa.traoré");
    weighing.weighingDate1 = QDateTime(QDate(2026, 12, 15), QTime(8, 12));
    weighing.weight1 = 1250.5;
    weighing.weighingDate2 = QDateTime(QDate(2026, 12, 15), QTime(16, 40));
    weighing.weight2 = 410.5;
    weighing.netWeight = 840.0;
    weighing.licensePlate = QStringLiteral("AB-123-CI");
    facts.weight2Manual = true;
    facts.amountText = QStringLiteral("840 000 FCFA");
    facts.unitPriceText = QStringLiteral("1 000 FCFA / kg");
    facts.digest = QStringLiteral("0123456789abcdef");
    facts.issuedAt = QDateTime(QDate(2026, 12, 15), QTime(16, 45));
    return facts;
}
