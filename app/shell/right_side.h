#pragma once

#include "core/common/content_slot.h"

#include <QWidget>

#include <memory>

class AppMenuCubit;
class TopRightSideContent;

// The white right column: the title bar and, under it, the page of the selected menu entry.
// Each change of entry discards the previous page (closing its state holders) and builds the new one.
class RightSide : public QWidget {
    Q_OBJECT
public:
    explicit RightSide(std::shared_ptr<AppMenuCubit> appMenuCubit, QWidget *parent = nullptr);

    QWidget *page() const { return _page.current(); }

private:
    void _onMenuState();

    std::shared_ptr<AppMenuCubit> _appMenuCubit;
    TopRightSideContent *_titleBar;
    ContentSlot _page;
};
