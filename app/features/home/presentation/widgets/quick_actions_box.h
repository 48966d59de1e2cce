#pragma once

#include "features/home/presentation/widgets/home_box.h"

#include <functional>

// "Actions rapides": one tinted row per action, its icon, its text and an arrow at the right end.
// An action without a tap (the user's role lacks its menu entry) is shown greyed and does nothing.
class QuickActionsBox : public HomeBox {
    Q_OBJECT
public:
    struct Action {
        QString icon;
        QString text;
        QColor color;
        QString objectName;
        std::function<void()> tap;
    };

    explicit QuickActionsBox(const QList<Action> &actions, QWidget *parent = nullptr);
};
