#pragma once

#include "features/home/presentation/cubit/home_cubit.h"
#include "features/home/presentation/widgets/quick_actions_box.h"

#include <QScrollArea>

// The home page with its data, in a scrolling column: the welcome header, "Resume du jour" and
// its four cards, the quick actions beside the pending weighings, the last completed weighings.
class HomeDashboard : public QScrollArea {
    Q_OBJECT
public:
    HomeDashboard(const HomeSuccess &data, const QDateTime &moment, const QList<QuickActionsBox::Action> &actions,
                  QWidget *parent = nullptr);

private:
    QWidget *_cards(const HomeSuccess &data);
};
