/*
 * Shows a net weight, its refracted weight and an amount as three text lines in a bordered box.
 * The constructor finishes by calling both setters with nothing, so a new box looks just like one
 * that has been emptied. The weights and the amount are set independently: changing one leaves the
 * other as it was. The text getters read the labels themselves, so they report what was last
 * displayed and not a separate copy.
 */
#include "features/weighings/presentation/widgets/net_weight_preview.h"

#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "features/weighings/domain/entities/amount_payable.h"
#include "features/weighings/presentation/live_weight_display.h"

#include <QLocale>
#include <QVBoxLayout>

NetWeightPreview::NetWeightPreview(QWidget *parent)
    : QFrame(parent), _netWeight(new AppLabel(this)), _refraction(new AppLabel(this))
{
    setObjectName(QStringLiteral("netWeightPreview"));
    setStyleSheet(QStringLiteral("QFrame#netWeightPreview { border: 1px solid %1; border-radius: 8px; }")
                      .arg(AppTheme::css(AppTheme::primaryColor)));
    auto *title = new AppLabel(QStringLiteral("POIDS NET"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-weight: 600; color: #616161;"));
    _netWeight->setObjectName(QStringLiteral("netWeightText"));
    _netWeight->setAlignment(Qt::AlignCenter);
    _netWeight->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: bold; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));
    _refraction->setObjectName(QStringLiteral("refractedWeightText"));
    _refraction->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(_netWeight);
    layout->addWidget(_refraction);
    // Amount payable.
    _amount = new AppLabel(this);
    _amount->setObjectName(QStringLiteral("amountText"));
    _amount->setAlignment(Qt::AlignCenter);
    _amount->setStyleSheet(QStringLiteral("font-weight: 600;"));
    layout->addWidget(_amount);
    showWeights(std::nullopt, std::nullopt);
    showAmount(std::nullopt);
}

void NetWeightPreview::showAmount(const std::optional<qint64> &amount)
{
    _amount->setText(amount ? QStringLiteral("Montant: ") + AmountPayable::text(amount) : QString());
    _amount->setHidden(!amount);
}

QString NetWeightPreview::amountText() const
{
    // isHidden() is the label's own hidden flag, not whether it is on screen, so the answer is
    // right even before the box itself is shown.
    return _amount->isHidden() ? QString() : _amount->text();
}

void NetWeightPreview::showWeights(const std::optional<NetWeights> &weights, std::optional<double> refraction)
{
    _netWeight->setText(weights ? LiveWeightDisplay::formatWeight(weights->netWeight) + QStringLiteral(" kg") : QStringLiteral("-"));
    // The line needs all three values. The test on refraction is for presence, so a refraction of
    // 0.0 still counts as given.
    const bool refracted = weights && weights->refractedWeight && refraction;
    _refraction->setText(refracted ? QStringLiteral("Apres refraction (%1%): %2 kg")
                                         .arg(refractionPercent(*refraction), LiveWeightDisplay::formatWeight(*weights->refractedWeight))
                                   : QString());
    _refraction->setHidden(!refracted);
}

QString NetWeightPreview::netWeightText() const
{
    return _netWeight->text();
}

QString NetWeightPreview::refractionText() const
{
    return _refraction->isHidden() ? QString() : _refraction->text();
}

QString NetWeightPreview::refractionPercent(double refraction)
{
    // The C locale writes a point whatever the system language. The shortest form of 2.0 is "2",
    // which has no point and gets ".0", while 2.25 is already "2.25" and stays.
    QString text = QLocale::c().toString(refraction, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}
