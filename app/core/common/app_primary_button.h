#pragma once

#include <QPushButton>

#include <functional>

// The raised "new" button of the forms and lists: an icon in the primary colour beside its title.
class AppPrimaryButton : public QPushButton {
    Q_OBJECT
public:
    AppPrimaryButton(const QString &title, const QString &iconName, std::function<void()> action,
                     QWidget *parent = nullptr);
};
