#pragma once

#include <QByteArray>

// One indicator frame, "ST,GS,+0012.50kg\r\n" (US instead of ST while the weight moves).
class ScaleFrame {
public:
    static QByteArray build(double weightKg, bool stable);
};
