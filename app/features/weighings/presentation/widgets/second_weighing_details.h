#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"

#include <QScrollArea>

class QGridLayout;

// What was recorded at a weighing's first weighing, read only: its code under "Pesee en cours",
// seven detail rows ("-" for what is empty) and the "1ere Pesee" box with the first weight and its
// date. It scrolls when the window is short.
class SecondWeighingDetails : public QScrollArea {
    Q_OBJECT
public:
    explicit SecondWeighingDetails(const WeighingEntity &weighing, QWidget *parent = nullptr);

private:
    QWidget *_buildCodeHeader(const WeighingEntity &weighing);
    QWidget *_buildDetailRows(const WeighingEntity &weighing);
    void _addRow(QGridLayout *rows, const QString &label, const std::optional<QString> &value, const QString &objectName);
    QWidget *_buildFirstWeightBox(const WeighingEntity &weighing);
};
