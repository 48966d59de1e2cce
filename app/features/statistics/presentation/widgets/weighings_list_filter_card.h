#pragma once

#include "features/weighings/domain/entities/weighings_filter.h"

#include <QFrame>
#include <QStringList>

#include <memory>

class Clock;
class QComboBox;
class QPushButton;
class WeighingsListDateField;

// The "Filtres" card of the weighings list: "Du", "Au", "Client", "Produit" and "Statut", which
// wrap onto several lines when space runs out, and "Effacer" while the filter in force has a
// criterion. It holds the five selections; each change of a control tells the new filter.
class WeighingsListFilterCard : public QFrame {
    Q_OBJECT
public:
    WeighingsListFilterCard(std::shared_ptr<Clock> clock, QWidget *parent = nullptr);

    // Shows the names offered and whether "Effacer" is offered; the selections stay as they are.
    void showChoices(const QStringList &farmerNames, const QStringList &productNames, bool filterHasCriterion);
    const WeighingsFilter &selection() const { return _selection; }
    // Shows these selections in the controls without telling a change (a list read again).
    void setSelection(const WeighingsFilter &selection);
    // Empties the five controls without telling a change.
    void clearSelection();

Q_SIGNALS:
    void selectionChanged(const WeighingsFilter &selection);
    void clearRequested();

private:
    QWidget *_titled(const QString &title, QWidget *control, int width);
    QComboBox *_nameChoice(const QString &objectName, std::optional<QString> WeighingsFilter::*criterion);
    void _fillNames(QComboBox *choice, const QStringList &names, const std::optional<QString> &selected);
    void _changed();

    WeighingsFilter _selection;
    WeighingsListDateField *_start;
    WeighingsListDateField *_end;
    QComboBox *_farmer;
    QComboBox *_product;
    QComboBox *_status;
    QPushButton *_clear;
};
