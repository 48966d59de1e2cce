/*
 * Draws a ticket on one page by running the same layout code several times: first without drawing,
 * to measure the body, then once for real. Each run is a short-lived painter object whose _y is
 * the cursor: the body's sections move it down by the height they take, and the next one starts
 * there. If the body is too tall, the next run allows fewer lines per value. The signature and
 * footer ignore the cursor and are placed from the bottom of the area.
 */
#include "features/tickets/data/weighing_ticket_painter.h"

#include "core/utils/text_lines.h"
#include "features/tickets/domain/weighing_ticket_builder.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

const QColor green(0x2E, 0x7D, 0x32);
const QColor grey(0x61, 0x61, 0x61);
const QColor red(0xC6, 0x28, 0x28);
const QColor boxBackground(0xE8, 0xF5, 0xE9);
const QColor boxBorder(0xA5, 0xD6, 0xA7);

constexpr double pointsPerInch = 72.0;
constexpr double lineGap = 3.0;
constexpr double sectionGap = 10.0;
constexpr double boxPadding = 8.0;
constexpr double signatureWidth = 170.0;
constexpr double footerHeight = 12.0;
// Together with the footer this keeps 58 + 12 = 70 points free under the body; paintOn and
// paintSignatureAndFooter must both count with the same two heights.
constexpr double signatureBlockHeight = 58.0;
constexpr double duplicateMarkWidth = 110.0;
// The line limit of the first measuring run; paintOn lowers it from here to 1 at the least.
constexpr int mostValueLines = 3;

// Sized in the painter's units (points), not in the device's: a font given in points would be
// scaled once by the device's resolution and again by the painter.
QFont font(int size, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size);
    font.setBold(bold);
    // Outlines as drawn, the same on every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "ffi" stays three letters when the ticket's text is searched or copied.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont monospace(int size)
{
    QFont mono = font(size);
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    return mono;
}

} // namespace

QPageLayout WeighingTicketPainter::pageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
}

// Measures with 3 lines per value, then with 2, and stops at the first limit that fits. A limit of
// 1 is drawn without being measured, because nothing smaller is left to try.
void WeighingTicketPainter::paintOn(QPainter &painter, const QPagedPaintDevice &device, const WeighingTicket &ticket)
{
    painter.save();
    // Turns points into device units: at 600 dots per inch the factor is 600 / 72 = 8.33. The
    // fonts and distances below rely on it.
    painter.scale(device.logicalDpiX() / pointsPerInch, device.logicalDpiY() / pointsPerInch);
    const QSizeF area = device.pageLayout().paintRect(QPageLayout::Point).size();
    // On A5, 420 by 595 points, with margins of 28, the area is 364 by 539 and the body gets 539 -
    // 58 - 12 = 469.
    const double room = area.height() - signatureBlockHeight - footerHeight;
    int lines = mostValueLines;
    while (lines > 1 && WeighingTicketPainter(painter, area, lines, false).paint(ticket) > room) {
        --lines;
    }
    WeighingTicketPainter(painter, area, lines, true).paint(ticket);
    painter.restore();
}

WeighingTicketPainter::WeighingTicketPainter(QPainter &painter, QSizeF area, int maximumLines, bool drawing)
    : _painter(painter), _area(area), _maximumLines(maximumLines), _drawing(drawing)
{
}

// The height is taken before the signature is painted and includes one closing gap, so a body that
// just fits still stands clear of the signature. Measuring and drawing must go through the same
// steps, or the chosen line limit would not hold for the drawn page.
double WeighingTicketPainter::paint(const WeighingTicket &ticket)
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
    const double height = _y + sectionGap;
    paintSignatureAndFooter(ticket);
    return height;
}

// Leaves _y alone, so the mark shares the top of the page with the first company line instead of
// pushing it down.
void WeighingTicketPainter::paintDuplicateMark()
{
    _painter.setPen(red);
    textLines(QRectF(0, 0, _area.width(), 20), font(14, true), Qt::AlignRight, {WeighingTicketBuilder::duplicateMark});
}

// On a duplicate the lines give up 110 points at the right, 364 - 110 = 254 on A5, so that they do
// not run under the mark. The first line is styled as the name; with no lines at all the rule is
// left out too.
void WeighingTicketPainter::paintCompany(const WeighingTicket &ticket)
{
    const double width = _area.width() - (ticket.duplicate ? duplicateMarkWidth : 0);
    for (int index = 0; index < ticket.companyLines.size(); ++index) {
        const bool isName = index == 0;
        const QFont lineFont = font(isName ? 12 : 8, isName);
        _painter.setPen(isName ? green : grey);
        _y += textLines(QRectF(0, _y, width, 0), lineFont, Qt::AlignLeft, fit(ticket.companyLines.at(index), lineFont, width, _maximumLines))
              + lineGap / 2;
    }
    if (!ticket.companyLines.isEmpty()) {
        _y += lineGap;
        rule();
    }
}

void WeighingTicketPainter::paintTitle(const WeighingTicket &ticket)
{
    _painter.setPen(Qt::black);
    _y += textLines(QRectF(0, _y, _area.width(), 0), font(15, true), Qt::AlignHCenter, {QStringLiteral("Ticket de pesee")});
    const QFont codeFont = font(11, true);
    _y += textLines(QRectF(0, _y, _area.width(), 0), codeFont, Qt::AlignHCenter, fit(QStringLiteral("N° ") + ticket.code, codeFont, _area.width(), 1));
    _y += sectionGap;
}

// A row is as high as the taller of its two cells, so a wrapped label or value never meets the
// next row. With a label width of 120 on A5, the label wraps within 114, leaving a gap of 6, and
// the value within 244.
void WeighingTicketPainter::paintLines(const QList<TicketLine> &lines, double labelWidth, int pointSize)
{
    const double valueWidth = _area.width() - labelWidth;
    const QFont labelFont = font(pointSize);
    for (const TicketLine &line : lines) {
        const QFont valueFont = font(line.emphasised ? pointSize + 1 : pointSize, line.emphasised);
        _painter.setPen(grey);
        const double labelHeight = textLines(QRectF(0, _y, labelWidth - 6, 0), labelFont, Qt::AlignLeft, fit(line.label, labelFont, labelWidth - 6, 2));
        _painter.setPen(Qt::black);
        const double valueHeight = textLines(QRectF(labelWidth, _y, valueWidth, 0), valueFont, Qt::AlignLeft, fit(line.value, valueFont, valueWidth, _maximumLines));
        _y += std::max(labelHeight, valueHeight) + lineGap;
    }
}

void WeighingTicketPainter::paintWeightsBox(const QList<TicketLine> &lines)
{
    const double top = _y;
    // The largest font used in the box sets the height of each row, so the box can be sized before
    // its rows are laid out. It has to be drawn first, as its background would cover them.
    const double rowHeight = QFontMetricsF(font(11, true), _painter.device()).height();
    const double height = double(lines.size()) * (rowHeight + lineGap) + 2 * boxPadding;
    if (_drawing) {
        _painter.setPen(QPen(boxBorder, 1));
        _painter.setBrush(boxBackground);
        _painter.drawRoundedRect(QRectF(0, top, _area.width(), height), 6, 6);
        _painter.setBrush(Qt::NoBrush);
    }
    const double width = _area.width() - 2 * boxPadding;
    const QFont labelFont = font(9);
    _y = top + boxPadding;
    for (const TicketLine &line : lines) {
        // The figure whole at the right, the label in what is left of the row.
        const QFont valueFont = font(line.emphasised ? 11 : 10, line.emphasised);
        // constFirst() needs a non-empty list, so fit must give at least one line here, whatever
        // the value.
        const QString value = fit(line.value, valueFont, width, 1).constFirst();
        const double valueWidth = QFontMetricsF(valueFont, _painter.device()).horizontalAdvance(value) + 6;
        _painter.setPen(grey);
        // Label and value get the same row rectangle height, which makes textLines centre both in
        // the row although their font sizes differ.
        textLines(QRectF(boxPadding, _y, width - valueWidth, rowHeight), labelFont, Qt::AlignLeft, fit(line.label, labelFont, width - valueWidth, 1));
        _painter.setPen(line.emphasised ? green : Qt::black);
        textLines(QRectF(boxPadding, _y, width, rowHeight), valueFont, Qt::AlignRight, {value});
        _y += rowHeight + lineGap;
    }
    _y = top + height + sectionGap;
}

// The digest and the footnote take space only when the ticket has them. The footnote keeps its own
// limit of 3 lines, so lowering the limit for values does not shorten it.
void WeighingTicketPainter::paintTrace(const WeighingTicket &ticket)
{
    _painter.setPen(Qt::black);
    const QFont byFont = font(9);
    _y += textLines(QRectF(0, _y, _area.width(), 0), byFont, Qt::AlignLeft,
                    fit(QStringLiteral("Pese par: ") + ticket.weighedBy, byFont, _area.width(), _maximumLines));
    if (!ticket.digest.isEmpty()) {
        _painter.setPen(grey);
        _y += textLines(QRectF(0, _y, _area.width(), 0), monospace(8), Qt::AlignLeft, {QStringLiteral("Empreinte: ") + ticket.digest});
    }
    if (ticket.hasManualWeight) {
        QFont note = font(7);
        note.setItalic(true);
        _painter.setPen(grey);
        _y += textLines(QRectF(0, _y, _area.width(), 0), note, Qt::AlignLeft, fit(WeighingTicketBuilder::manualFootnote, note, _area.width(), 3));
    }
}

void WeighingTicketPainter::paintSignatureAndFooter(const WeighingTicket &ticket)
{
    // Always at the foot of the page: the body above was cut to leave it room.
    const double top = _area.height() - footerHeight - signatureBlockHeight;
    // On A5 the block starts at 539 - 12 - 58 = 469, exactly where the room for the body ends; the
    // line to sign on is at 519 and the footer at 527.
    _painter.setPen(Qt::black);
    textLines(QRectF(0, top, signatureWidth, 0), font(9), Qt::AlignLeft, {QStringLiteral("Signature du producteur")});
    if (_drawing) {
        _painter.setPen(QPen(Qt::black, 0.8));
        _painter.drawLine(QPointF(0, top + signatureBlockHeight - 8), QPointF(signatureWidth, top + signatureBlockHeight - 8));
    }
    const double footerTop = top + signatureBlockHeight;
    _painter.setPen(grey);
    textLines(QRectF(0, footerTop, _area.width(), footerHeight), font(7), Qt::AlignLeft, {QStringLiteral("Edite le ") + ticket.issuedAt});
    textLines(QRectF(0, footerTop, _area.width(), footerHeight), font(7), Qt::AlignRight, {QStringLiteral("Tarvelo")});
}

// The cursor moves on even when nothing is drawn, so that a measuring run counts the gap as well.
void WeighingTicketPainter::rule()
{
    if (_drawing) {
        _painter.setPen(QPen(green, 1));
        _painter.drawLine(QPointF(0, _y), QPointF(_area.width(), _y));
    }
    _y += sectionGap;
}

QStringList WeighingTicketPainter::fit(const QString &text, const QFont &font, double width, int maximumLines) const
{
    return TextLines::fit(text, font, _painter.device(), width, maximumLines);
}

// Gives the line height times the number of lines, in both kinds of run, and not the rectangle's
// height: three lines of 12 give 36. A rectangle height above 0 matters only for a single line,
// which is then centred in it; otherwise each line gets its own line height.
double WeighingTicketPainter::textLines(const QRectF &rect, const QFont &font, Qt::Alignment alignment, const QStringList &lines)
{
    const double lineHeight = QFontMetricsF(font, _painter.device()).height();
    if (_drawing) {
        _painter.setFont(font);
        double y = rect.top();
        for (const QString &line : lines) {
            const double height = rect.height() > 0 && lines.size() == 1 ? rect.height() : lineHeight;
            _painter.drawText(QRectF(rect.left(), y, rect.width(), height), (alignment | Qt::AlignVCenter).toInt(), line);
            y += lineHeight;
        }
    }
    return lineHeight * double(lines.size());
}
