#pragma once

#include <QWidget>

#include <memory>

class AppMenuCubit;
class AuthCubit;
class MainLeftSideContent;

// The menu column: a fixed-width green gradient holding the name band, the menu, the user's box
// and the leaves.
class LeftSide : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 260;

    LeftSide(std::shared_ptr<AuthCubit> authCubit, std::shared_ptr<AppMenuCubit> appMenuCubit, QWidget *parent = nullptr);

    MainLeftSideContent *menu() const { return _menu; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MainLeftSideContent *_menu;
};
