/*
 * Turns received text into a readable trace in one pass, naming control characters and breaking
 * lines at frame ends. It keeps no state between calls.
 */
#include "features/serial_port_settings/presentation/widgets/visible_control_characters.h"

#include <array>

namespace {
// Indexed by character code, so the order is fixed: entry 13 must be CR, because 0x0D is 13.
constexpr std::array<const char *, 32> controlNames = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
                                                       "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                                       "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
constexpr char16_t carriageReturn = 0x0D;
constexpr char16_t lineFeed = 0x0A;
constexpr char16_t del = 0x7F;
} // namespace

QString VisibleControlCharacters::show(const QString &received)
{
    QString shown;
    shown.reserve(received.size() * 2);
    for (qsizetype i = 0; i < received.size(); ++i) {
        const char16_t c = received.at(i).unicode();
        if (c < controlNames.size()) {
            shown += QLatin1Char('<') + QLatin1String(controlNames[c]) + QLatin1Char('>');
        } else if (c == del) {
            shown += QStringLiteral("<DEL>");
        } else {
            shown += QChar(c);
            continue;
        }
        // In a CR LF pair only the LF breaks the line: STX, 12, CR, LF gives <STX>12<CR><LF> and
        // one break. A CR that ends the text breaks at once.
        const bool endsLine = c == lineFeed || (c == carriageReturn && (i + 1 == received.size() || received.at(i + 1) != QChar(lineFeed)));
        if (endsLine) {
            shown += QLatin1Char('\n');
        }
    }
    return shown;
}
