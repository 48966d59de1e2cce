#pragma once

#include "features/home/presentation/widgets/home_box.h"
#include "features/weighings/domain/entities/weighing_entity.h"

#include <QList>

// "Pesees en attente": a badge with the number of pending weighings, the first 5 of them (code,
// producer • product, first weight and date), then "+ N autres en attente" when there are more;
// "Aucune pesee en attente" with a green check when there is none. It is given the first pending
// weighings and the number of all of them.
class PendingWeighingsBox : public HomeBox {
    Q_OBJECT
public:
    static constexpr int shown = 5;

    PendingWeighingsBox(const QList<WeighingEntity> &firstPending, int pendingCount, QWidget *parent = nullptr);

private:
    QWidget *_row(const WeighingEntity &weighing);
    QWidget *_empty();
};
