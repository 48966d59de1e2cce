/*
 * Keeps the right column in step with the menu: each state change of the AppMenuCubit retitles the
 * bar and swaps the page under it for one that AppPageRegistry builds. The constructor runs the
 * same handler once itself, so a state set before the connection is shown too.
 */
#include "shell/right_side.h"

#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/common/app_menu_state/page_menu_scope.h"
#include "core/common/app_page_registry.h"
#include "shell/top_right_side_content.h"

#include <QVBoxLayout>

RightSide::RightSide(std::shared_ptr<AppMenuCubit> appMenuCubit, QWidget *parent)
    : QWidget(parent), _appMenuCubit(std::move(appMenuCubit)), _titleBar(new TopRightSideContent(this)),
      _page(new QVBoxLayout)
{
    setObjectName(QStringLiteral("RightSide"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    _page.layout()->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_titleBar);
    layout->addLayout(_page.layout(), 1);
    connect(_appMenuCubit.get(), &CubitBase::stateChanged, this, &RightSide::_onMenuState);
    _onMenuState();
}

void RightSide::_onMenuState()
{
    const AppMenuChanged *changed = _appMenuCubit->as<AppMenuChanged>();
    _titleBar->setTitle(changed ? changed->item.title : QString());
    // Declared before the build and alive until the function returns, so it spans both the build
    // and the swap.
    const PageMenuScope menuForThePage(_appMenuCubit);
    _page.swap(changed ? AppPageRegistry::instance().build(changed->item.page) : nullptr);
}
