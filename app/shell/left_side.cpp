/*
 * Stacks the name band, the menu, the user box and the leaves in one column over a gradient it
 * paints itself. The menu takes the spare height. Building the column also builds the menu, which
 * selects its first entry, so the menu cubit may change before the constructor returns.
 */
#include "shell/left_side.h"

#include "core/common/app_theme.h"
#include "shell/bottom_left_side_content.h"
#include "shell/main_left_side_content.h"
#include "shell/top_left_side_content.h"
#include "shell/user_info_section.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

LeftSide::LeftSide(std::shared_ptr<AuthCubit> authCubit, std::shared_ptr<AppMenuCubit> appMenuCubit, QWidget *parent)
    : QWidget(parent), _menu(new MainLeftSideContent(authCubit, std::move(appMenuCubit), this))
{
    setObjectName(QStringLiteral("LeftSide"));
    setFixedWidth(columnWidth);
    auto *userBox = new QVBoxLayout;
    userBox->setContentsMargins(12, 0, 12, 0);
    // The pointer can be moved here because the menu, built in the initializer list, took a copy.
    userBox->addWidget(new UserInfoSection(std::move(authCubit), this));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TopLeftSideContent(this));
    layout->addWidget(_menu, 1);
    layout->addLayout(userBox);
    layout->addWidget(new BottomLeftSideContent(this));
}

void LeftSide::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor::fromRgba(AppTheme::secondaryGreen));
    gradient.setColorAt(1, QColor::fromRgba(AppTheme::primaryColor));
    painter.fillRect(rect(), gradient);
}
