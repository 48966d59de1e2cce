#include "core/utils/text_lines.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

QString flattened(const QString &text)
{
    QString flat = text;
    for (QChar &character : flat) {
        if (character == QLatin1Char('\n') || character == QLatin1Char('\r') || character == QChar::LineSeparator
            || character == QChar::ParagraphSeparator) {
            character = QLatin1Char(' ');
        }
    }
    return flat;
}

// A hair narrower than asked, so that a line measured to the exact width is never wrapped again
// when drawn.
double usable(double width)
{
    return std::max(1.0, width - 0.5);
}

} // namespace

QStringList TextLines::fit(const QString &text, const QFont &font, QPaintDevice *device, double width, int maximumLines)
{
    const QString flat = flattened(text);
    if (flat.isEmpty() || maximumLines < 1) {
        return {flat};
    }
    QTextLayout layout(flat, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(usable(width));
        if (lines.size() == maximumLines - 1) {
            // The last line allowed takes the whole rest, cut when it does not fit.
            lines.append(oneLine(flat.mid(line.textStart()), font, device, width));
            break;
        }
        lines.append(flat.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QString TextLines::oneLine(const QString &text, const QFont &font, QPaintDevice *device, double width)
{
    const QFontMetricsF metrics(font, device);
    return metrics.elidedText(flattened(text).trimmed(), Qt::ElideRight, usable(width));
}
