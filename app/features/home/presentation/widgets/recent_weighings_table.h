#pragma once

#include "features/home/presentation/widgets/home_box.h"
#include "features/weighings/domain/entities/weighing_entity.h"

#include <QList>

// "Dernieres pesees terminees": a header row on the field border colour ("Code", "Date",
// "Client", "Produit", "Poids net"), columns in the width ratio 1.5 : 1 : 2 : 2 : 1.5, and one row
// per weighing; "Aucune pesee recente" when there is none. Cells are labels named "recentCell".
class RecentWeighingsTable : public HomeBox {
    Q_OBJECT
public:
    explicit RecentWeighingsTable(const QList<WeighingEntity> &recent, QWidget *parent = nullptr);

    static QStringList rowTexts(const WeighingEntity &weighing);
};
