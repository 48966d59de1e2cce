#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// When the station may take the scale's reading as a weighing's weight.
enum class CaptureRule {
    // Any reading ("Toute lecture").
    any,
    // Only a reading the indicator marks as stable ("Lecture stable (indicateur)").
    indicator,
    // Only a reading that has stayed within the tolerance of the newest for the whole window
    // ("Lecture stable (poids immobile)"), for indicators that send no marker.
    motionless,
};

// The station's capture rule with the window and tolerance of the motionless rule.
struct CaptureSettingsEntity {
    static constexpr int defaultWindowMs = 1000;
    static constexpr double defaultToleranceKg = 1.0;
    // Beyond these the values are taken as typing mistakes.
    static constexpr int minWindowMs = 100;
    static constexpr int maxWindowMs = 60000;
    static constexpr double maxToleranceKg = 1000.0;

    CaptureRule rule = CaptureRule::any;
    int stableWindowMs = defaultWindowMs;
    double stableToleranceKg = defaultToleranceKg;

    bool operator==(const CaptureSettingsEntity &other) const = default;

    bool requiresStableReading() const { return rule != CaptureRule::any; }

    // The stored codes: "any", "indicator", "motionless"; any other text reads as any.
    static QString codeOf(CaptureRule rule);
    static CaptureRule ruleOf(const QString &code);
    // The names shown in the settings.
    static QString titleOf(CaptureRule rule);

    // The window typed by the user, in whole milliseconds, or none when it is not acceptable.
    static std::optional<int> parseWindowMs(const QString &text);
    // The tolerance typed by the user, in kilograms (a point or a comma before the decimals), or
    // none when it is not acceptable.
    static std::optional<double> parseToleranceKg(const QString &text);
    static const QString invalidWindowMessage;
    static const QString invalidToleranceMessage;
};

Q_DECLARE_METATYPE(CaptureSettingsEntity)
