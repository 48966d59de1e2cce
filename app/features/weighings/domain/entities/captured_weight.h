#pragma once

#include <QString>

// A weight as a weighing form took it: from the scale (with the indicator's frame text exactly as
// received) or typed by an administrator (with the reason given). A bare number is a scale weight
// whose frame is not known.
struct CapturedWeight {
    enum class Source { scale, manual };

    double kilograms = 0.0;
    Source source = Source::scale;
    QString frame;
    QString reason;

    CapturedWeight() = default;
    CapturedWeight(double weightInKilograms) : kilograms(weightInKilograms) {}

    static CapturedWeight fromScale(double kilograms, QString frame)
    {
        CapturedWeight weight(kilograms);
        weight.frame = std::move(frame);
        return weight;
    }
    static CapturedWeight manual(double kilograms, QString reason)
    {
        CapturedWeight weight(kilograms);
        weight.source = Source::manual;
        weight.reason = std::move(reason);
        return weight;
    }

    bool isManual() const { return source == Source::manual; }
    bool operator==(const CapturedWeight &) const = default;
};
