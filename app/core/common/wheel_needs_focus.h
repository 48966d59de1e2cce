#pragma once

#include <QObject>

class QApplication;

// Drop-downs and number fields take the mouse wheel only when they have the focus: a page scrolled
// with the wheel never changes a choice that the pointer passes over. Installed once on the
// application, it covers every QComboBox and QAbstractSpinBox (date fields included): their
// focus no longer comes from the wheel (strong focus: a click or Tab), and a wheel turned over one
// without the focus goes on to what holds it, so the page scrolls.
class WheelNeedsFocus : public QObject {
    Q_OBJECT
public:
    // Installs the one filter of the application (a second call adds nothing), before any widget
    // is shown: the focus rule is set at each widget's first events.
    static void installOn(QApplication &application);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelNeedsFocus(QObject *parent) : QObject(parent) {}
};
