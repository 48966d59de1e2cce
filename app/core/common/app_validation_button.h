#pragma once

#include <QPushButton>

#include <functional>

// The green confirm button of the forms. Disabled, it greys out, shows the "forbidden" pointer
// and ignores taps; setEnabled() switches between the two looks.
class AppValidationButton : public QPushButton {
    Q_OBJECT
public:
    AppValidationButton(std::function<void()> action, bool enabled, const QString &title, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyPointer();
};
