#pragma once

#include "features/weighings/domain/entities/net_weights.h"

#include <QFrame>

#include <optional>

class AppLabel;

// The "POIDS NET" box of the second weighing: the net weight the completion will store and, when
// the weighing has a refraction, the line "Apres refraction (r%): w kg". Without a second weight
// it shows "-" and no refraction line, so nothing is shown that was not weighed.
class NetWeightPreview : public QFrame {
    Q_OBJECT
public:
    explicit NetWeightPreview(QWidget *parent = nullptr);

    // None: no second weight yet.
    void showWeights(const std::optional<NetWeights> &weights, std::optional<double> refraction);
    // The line "Montant: 1 250 FCFA" under the weights; hidden without an amount.
    void showAmount(const std::optional<qint64> &amount);
    // Empty while the line is hidden.
    QString amountText() const;

    QString netWeightText() const;
    // Empty while the line is hidden.
    QString refractionText() const;

    // At least one decimal: 2 gives "2.0", 2.25 gives "2.25".
    static QString refractionPercent(double refraction);

private:
    AppLabel *_netWeight;
    AppLabel *_refraction;
    AppLabel *_amount = nullptr;
};
