#pragma once

#include <QPushButton>

class LoadingWidget;

// The full-width button of the log-in and set-up screens. While busy it is disabled and shows a
// small white animation in place of its label.
class AuthSubmitButton : public QPushButton {
    Q_OBJECT
public:
    explicit AuthSubmitButton(const QString &label, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return _busy; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString _label;
    LoadingWidget *_spinner;
    bool _busy = false;
};
