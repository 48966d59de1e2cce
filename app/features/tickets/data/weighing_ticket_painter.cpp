#include "features/tickets/data/weighing_ticket_painter.h"

#include "features/tickets/domain/weighing_ticket_builder.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>

namespace {

const QColor green(0x2E, 0x7D, 0x32);
const QColor grey(0x61, 0x61, 0x61);
const QColor red(0xC6, 0x28, 0x28);
const QColor boxBackground(0xE8, 0xF5, 0xE9);
const QColor boxBorder(0xA5, 0xD6, 0xA7);

constexpr double lineGap = 3.0;
constexpr double sectionGap = 10.0;
constexpr double boxPadding = 8.0;
constexpr double signatureWidth = 170.0;
constexpr double footerHeight = 12.0;
constexpr double signatureBlockHeight = 58.0;
constexpr int maximumValueLines = 3;

QFont font(int pointSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // No ligatures: "ffi" stays three letters when the ticket's text is searched or copied.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// A value of at most a few lines: a name long enough to push the signature off the page is cut,
// with an ellipsis that shows it was.
QString fitted(const QString &text, const QFont &font, double width)
{
    const QFontMetricsF metrics(font);
    const QString flat = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return metrics.elidedText(flat, Qt::ElideRight, width * maximumValueLines - metrics.averageCharWidth() * 4);
}

} // namespace

QSizeF WeighingTicketPainter::printableArea()
{
    const QSizeF page = QPageSize(QPageSize::A5).size(QPageSize::Point);
    return {page.width() - 2 * margin, page.height() - 2 * margin};
}

WeighingTicketPainter::WeighingTicketPainter(QPainter &painter, QSizeF area) : _painter(painter), _area(area) {}

void WeighingTicketPainter::paint(const WeighingTicket &ticket)
{
    _y = 0;
    if (ticket.duplicate) {
        paintDuplicateMark();
    }
    paintCompany(ticket);
    paintTitle(ticket);
    paintLines(ticket.details, 120, 9);
    _y += sectionGap / 2;
    paintWeightsBox(ticket.weights);
    paintTrace(ticket);
    paintSignatureAndFooter(ticket);
}

void WeighingTicketPainter::paintDuplicateMark()
{
    _painter.save();
    _painter.setFont(font(14, true));
    _painter.setPen(red);
    _painter.drawText(QRectF(0, 0, _area.width(), 20), Qt::AlignRight | Qt::AlignTop, WeighingTicketBuilder::duplicateMark);
    _painter.restore();
}

void WeighingTicketPainter::paintCompany(const WeighingTicket &ticket)
{
    const double width = _area.width() - (ticket.duplicate ? 110 : 0);
    for (int index = 0; index < ticket.companyLines.size(); ++index) {
        const bool isName = index == 0;
        _painter.setPen(isName ? green : grey);
        _y += textBlock(QRectF(0, _y, width, 0), font(isName ? 12 : 8, isName), Qt::AlignLeft | Qt::TextWordWrap,
                        fitted(ticket.companyLines.at(index), font(isName ? 12 : 8, isName), width)) +
              lineGap / 2;
    }
    if (!ticket.companyLines.isEmpty()) {
        _y += lineGap;
        rule();
    }
}

void WeighingTicketPainter::paintTitle(const WeighingTicket &ticket)
{
    _painter.setPen(Qt::black);
    _y += textBlock(QRectF(0, _y, _area.width(), 0), font(15, true), Qt::AlignHCenter, QStringLiteral("Ticket de pesee"));
    _y += textBlock(QRectF(0, _y, _area.width(), 0), font(11, true), Qt::AlignHCenter, QStringLiteral("N° ") + ticket.code);
    _y += sectionGap;
}

void WeighingTicketPainter::paintLines(const QList<TicketLine> &lines, double labelWidth, int pointSize)
{
    const double valueWidth = _area.width() - labelWidth;
    for (const TicketLine &line : lines) {
        const QFont valueFont = font(line.emphasised ? pointSize + 1 : pointSize, line.emphasised);
        _painter.setPen(grey);
        const double labelHeight = textBlock(QRectF(0, _y, labelWidth - 6, 0), font(pointSize), Qt::AlignLeft | Qt::TextWordWrap, line.label);
        _painter.setPen(Qt::black);
        const double valueHeight = textBlock(QRectF(labelWidth, _y, valueWidth, 0), valueFont,
                                             Qt::AlignLeft | Qt::TextWrapAnywhere, fitted(line.value, valueFont, valueWidth));
        _y += std::max(labelHeight, valueHeight) + lineGap;
    }
}

void WeighingTicketPainter::paintWeightsBox(const QList<TicketLine> &lines)
{
    const double top = _y;
    const QFontMetricsF metrics(font(11, true));
    const double height = lines.size() * (metrics.height() + lineGap) + 2 * boxPadding;
    _painter.setPen(QPen(boxBorder, 1));
    _painter.setBrush(boxBackground);
    _painter.drawRoundedRect(QRectF(0, top, _area.width(), height), 6, 6);
    _painter.setBrush(Qt::NoBrush);
    _y = top + boxPadding;
    for (const TicketLine &line : lines) {
        const QFont valueFont = font(line.emphasised ? 11 : 10, line.emphasised);
        _painter.setPen(grey);
        _painter.setFont(font(9));
        const QRectF row(boxPadding, _y, _area.width() - 2 * boxPadding, metrics.height());
        _painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, line.label);
        _painter.setPen(line.emphasised ? green : Qt::black);
        _painter.setFont(valueFont);
        _painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, line.value);
        _y += metrics.height() + lineGap;
    }
    _y = top + height + sectionGap;
}

void WeighingTicketPainter::paintTrace(const WeighingTicket &ticket)
{
    _painter.setPen(Qt::black);
    _y += textBlock(QRectF(0, _y, _area.width(), 0), font(9), Qt::AlignLeft, QStringLiteral("Pese par: ") + ticket.weighedBy);
    if (!ticket.digest.isEmpty()) {
        QFont mono = font(8);
        mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
        _painter.setPen(grey);
        _y += textBlock(QRectF(0, _y, _area.width(), 0), mono, Qt::AlignLeft, QStringLiteral("Empreinte: ") + ticket.digest);
    }
    if (ticket.hasManualWeight) {
        QFont note = font(7);
        note.setItalic(true);
        _painter.setPen(grey);
        _y += textBlock(QRectF(0, _y, _area.width(), 0), note, Qt::AlignLeft | Qt::TextWordWrap, WeighingTicketBuilder::manualFootnote);
    }
}

void WeighingTicketPainter::paintSignatureAndFooter(const WeighingTicket &ticket)
{
    const double top = std::max(_y + sectionGap, _area.height() - footerHeight - signatureBlockHeight);
    _painter.setPen(Qt::black);
    textBlock(QRectF(0, top, signatureWidth, 0), font(9), Qt::AlignLeft, QStringLiteral("Signature du producteur"));
    _painter.setPen(QPen(Qt::black, 0.8));
    _painter.drawLine(QPointF(0, top + signatureBlockHeight - 8), QPointF(signatureWidth, top + signatureBlockHeight - 8));
    const QRectF footer(0, top + signatureBlockHeight, _area.width(), footerHeight);
    _painter.setPen(grey);
    _painter.setFont(font(7));
    _painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Edite le ") + ticket.issuedAt);
    _painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Tarvelo"));
}

void WeighingTicketPainter::rule()
{
    _painter.setPen(QPen(green, 1));
    _painter.drawLine(QPointF(0, _y), QPointF(_area.width(), _y));
    _y += sectionGap;
}

// Draws the text within the rectangle's width and gives the height it took.
double WeighingTicketPainter::textBlock(const QRectF &rect, const QFont &font, int flags, const QString &text)
{
    _painter.setFont(font);
    const QRectF room(rect.x(), rect.y(), rect.width(), 10000);
    QRectF used;
    _painter.drawText(room, flags, text, &used);
    return used.height();
}
