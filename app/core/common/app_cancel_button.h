#pragma once

#include <QPushButton>

#include <functional>

// The red cancel button of the forms. It always reads "Annuler", whatever title it is given.
class AppCancelButton : public QPushButton {
    Q_OBJECT
public:
    AppCancelButton(const QString &title, std::function<void()> action, QWidget *parent = nullptr);
};
