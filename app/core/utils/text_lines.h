#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

// A text broken into the lines it takes at a width, at most a given number of them: when the
// text needs more, the last line kept ends with "…", so a cut text shows that it was cut. Lines
// break between words, or anywhere inside a word wider than the width; line ends in the text are
// taken as spaces. Measured with the font as the device draws it.
class TextLines {
public:
    static QStringList fit(const QString &text, const QFont &font, QPaintDevice *device, double width, int maximumLines);
    // The text on one line, cut with "…" when wider than the width.
    static QString oneLine(const QString &text, const QFont &font, QPaintDevice *device, double width);
};
