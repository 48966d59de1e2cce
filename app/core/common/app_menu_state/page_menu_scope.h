#pragma once

#include <memory>

class AppMenuCubit;

// The main screen offers its menu state holder to every page: while the right column builds a
// page, current() is that holder, so a page factory can hand it to a page that leads to another
// entry. Outside a build it is null.
class PageMenuScope {
public:
    explicit PageMenuScope(std::shared_ptr<AppMenuCubit> menu);
    ~PageMenuScope();
    PageMenuScope(const PageMenuScope &) = delete;
    PageMenuScope &operator=(const PageMenuScope &) = delete;

    static std::shared_ptr<AppMenuCubit> current();

private:
    std::shared_ptr<AppMenuCubit> _previous;
};
