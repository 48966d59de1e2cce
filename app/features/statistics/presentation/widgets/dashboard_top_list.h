#pragma once

#include "features/statistics/domain/entities/farmer_stat.h"
#include "features/statistics/domain/entities/product_stat.h"

#include <QFrame>
#include <QList>

// One row of a top list: the name, the total net weight as shown ("350.0 kg") and the number of
// weighings.
struct TopListItem {
    QString name;
    QString value;
    qint64 count = 0;

    static TopListItem of(const FarmerStat &stat);
    static TopListItem of(const ProductStat &stat);
    bool operator==(const TopListItem &) const = default;
};

// "Top Produits" or "Top Clients": the rows in the given order, each with its rank in a round
// badge (gold, silver, bronze, then pale grey), or "Aucune donnee" when there is none.
class DashboardTopList : public QFrame {
    Q_OBJECT
public:
    DashboardTopList(const QString &objectName, const QString &title, const QList<TopListItem> &items, QWidget *parent = nullptr);

    template<typename Stat>
    static QList<TopListItem> itemsOf(const QList<Stat> &stats)
    {
        QList<TopListItem> items;
        for (const Stat &stat : stats) {
            items.append(TopListItem::of(stat));
        }
        return items;
    }

private:
    QWidget *_buildRow(int rank, const TopListItem &item);
    static QWidget *_buildBadge(int rank, QWidget *parent);
};
