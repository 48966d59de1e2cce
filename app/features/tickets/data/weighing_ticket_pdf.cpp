/*
 * Produces the ticket as a PDF, on an open device or in a named file, with the page itself drawn
 * by WeighingTicketPainter. Saving checks the path against the database first, then paints into a
 * QSaveFile, and only commit() puts the result at the path. An empty optional means success, a
 * text says what failed.
 */
#include "features/tickets/data/weighing_ticket_pdf.h"

#include "core/utils/database_write_guard.h"
#include "features/tickets/data/weighing_ticket_painter.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

std::optional<QString> WeighingTicketPdf::writeTo(const WeighingTicket &ticket, QIODevice &device)
{
    QPdfWriter writer(&device);
    // At 72 dots per inch a device unit is one point, so the painter's scale becomes 72 / 72 = 1.
    writer.setResolution(72);
    writer.setPageLayout(WeighingTicketPainter::pageLayout());
    writer.setTitle(QStringLiteral("Ticket de pesee ") + ticket.code);
    writer.setCreator(QStringLiteral("Tarvelo"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return QStringLiteral("Creation du PDF impossible");
    }
    WeighingTicketPainter::paintOn(painter, writer, ticket);
    if (!painter.end()) {
        return QStringLiteral("Ecriture du PDF impossible");
    }
    return std::nullopt;
}

std::optional<QString> WeighingTicketPdf::save(const WeighingTicket &ticket, const QString &filePath, const QString &databasePath)
{
    if (std::optional<QString> refusal = DatabaseWriteGuard::refusalFor(filePath, databasePath)) {
        return refusal;
    }
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Ecriture du fichier impossible: %1 (%2)").arg(QDir::toNativeSeparators(filePath), file.errorString());
    }
    if (std::optional<QString> failure = writeTo(ticket, file)) {
        // The temporary file is dropped instead of renamed, so an earlier file at this path stays
        // as it was.
        file.cancelWriting();
        return failure;
    }
    if (!file.commit()) {
        return QStringLiteral("Ecriture du fichier impossible: %1 (%2)").arg(QDir::toNativeSeparators(filePath), file.errorString());
    }
    return std::nullopt;
}

// Each character outside the listed set becomes one "_", accented letters included: "P 12/7" gives
// "ticket_P_12_7.pdf".
QString WeighingTicketPdf::fileName(const QString &weighingCode)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    return QStringLiteral("ticket_") + QString(weighingCode).replace(unsafe, QStringLiteral("_")) + QStringLiteral(".pdf");
}
