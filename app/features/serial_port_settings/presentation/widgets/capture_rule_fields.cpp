/*
 * Edits a CaptureSettingsEntity through one dropdown and two text inputs. setValues writes an
 * entity into the fields, and values parses them back, marking the inputs it refuses. The entity
 * supplies the codes, the parsing and the messages, so the limits on what may be typed are not
 * kept here.
 */
#include "features/serial_port_settings/presentation/widgets/capture_rule_fields.h"

#include "core/common/app_text_input.h"
#include "features/serial_port_settings/presentation/widgets/labelled_dropdown.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int fieldWidth = 220;
} // namespace

CaptureRuleFields::CaptureRuleFields(QWidget *parent)
    : QWidget(parent),
      _rule(new LabelledDropdown(QStringLiteral("Regle de capture"), this)),
      _window(new AppTextInput(QStringLiteral("Fenetre de stabilite (ms)"), true, fieldWidth, this)),
      _tolerance(new AppTextInput(QStringLiteral("Tolerance (kg)"), true, fieldWidth, this))
{
    _rule->setObjectName(QStringLiteral("captureRuleChoice"));
    _window->setObjectName(QStringLiteral("stableWindowField"));
    _tolerance->setObjectName(QStringLiteral("stableToleranceField"));
    QList<LabelledDropdown::Option> options;
    for (CaptureRule rule : {CaptureRule::any, CaptureRule::indicator, CaptureRule::motionless}) {
        // The title is what the user sees; the code is the option's value, which setValues looks
        // up and values turns back into a rule.
        options.append({CaptureSettingsEntity::titleOf(rule), CaptureSettingsEntity::codeOf(rule)});
    }
    _rule->setOptions(options);

    auto *motionless = new QHBoxLayout;
    motionless->setContentsMargins(0, 0, 0, 0);
    motionless->setSpacing(16);
    motionless->addWidget(_window);
    motionless->addWidget(_tolerance);
    motionless->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_rule);
    layout->addLayout(motionless);
    // The form starts on the entity's own defaults, so it can be read before any stored settings
    // arrive.
    setValues(CaptureSettingsEntity{});
}

void CaptureRuleFields::setValues(const CaptureSettingsEntity &settings)
{
    _rule->setValue(CaptureSettingsEntity::codeOf(settings.rule));
    _window->setText(QString::number(settings.stableWindowMs));
    // QString::number uses up to six significant digits here and drops trailing zeros, so 20.0
    // shows as 20 and 0.5 as 0.5.
    _tolerance->setText(QString::number(settings.stableToleranceKg));
    clearErrors();
}

std::optional<CaptureSettingsEntity> CaptureRuleFields::values()
{
    // Both inputs are parsed and marked before the early return, so two bad entries show their
    // errors together. An accepted input gets an empty message, which removes the error of an
    // earlier attempt.
    const std::optional<int> windowMs = CaptureSettingsEntity::parseWindowMs(_window->text());
    const std::optional<double> toleranceKg = CaptureSettingsEntity::parseToleranceKg(_tolerance->text());
    _window->setErrorText(windowMs ? QString() : CaptureSettingsEntity::invalidWindowMessage);
    _tolerance->setErrorText(toleranceKg ? QString() : CaptureSettingsEntity::invalidToleranceMessage);
    if (!windowMs || !toleranceKg) {
        return std::nullopt;
    }
    // For this dropdown text() gives the code of the chosen option, not its title; with nothing
    // chosen, ruleOf receives an empty string.
    const CaptureRule rule = CaptureSettingsEntity::ruleOf(_rule->text().value_or(QString()));
    return CaptureSettingsEntity{rule, *windowMs, *toleranceKg};
}

void CaptureRuleFields::clearErrors()
{
    _window->setErrorText({});
    _tolerance->setErrorText({});
}
