#pragma once

#include <QString>

// A port's text as a technician reads it: printable characters as received, every control
// character as its name between angle brackets (<CR>, <LF>, <STX>...), and a line break after
// each <LF> (or a <CR> not followed by one) so that each frame starts a new line.
class VisibleControlCharacters {
public:
    static QString show(const QString &received);
};
