/*
 * Shows the title and page of the current menu entry. The menu cubit holds the state: each change
 * signal leads to _onMenuState, which sets the title, has the registry build the page and passes
 * it to _replacePage. Old and new entries are not compared, so any state change replaces the page.
 */
#include "core/common/right_side.h"

#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/common/app_page_registry.h"
#include "core/common/top_right_side_content.h"

#include <QVBoxLayout>

RightSide::RightSide(std::shared_ptr<AppMenuCubit> appMenuCubit, QWidget *parent)
    : QWidget(parent), _appMenuCubit(std::move(appMenuCubit)), _titleBar(new TopRightSideContent(this)),
      _pageArea(new QVBoxLayout)
{
    setObjectName(QStringLiteral("RightSide"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    _pageArea->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_titleBar);
    // The stretch gives the page area all the height that the title bar leaves.
    layout->addLayout(_pageArea, 1);
    connect(_appMenuCubit.get(), &CubitBase::stateChanged, this, &RightSide::_onMenuState);
    // The signal reports only later changes, so the state the cubit already holds is applied here.
    _onMenuState();
}

void RightSide::_onMenuState()
{
    // Null when the cubit is in another state; the title is then cleared and the page area left
    // empty.
    const AppMenuChanged *changed = _appMenuCubit->as<AppMenuChanged>();
    _titleBar->setTitle(changed ? changed->item.title : QString());
    _replacePage(changed ? AppPageRegistry::instance().build(changed->item.page) : nullptr);
}

void RightSide::_replacePage(QWidget *next)
{
    if (_page) {
        // Deleted once control is back in the event loop: the change may come from inside it.
        _pageArea->removeWidget(_page);
        _page->hide();
        _page->deleteLater();
    }
    _page = next;
    if (_page) {
        _pageArea->addWidget(_page);
        _page->show();
    }
}
