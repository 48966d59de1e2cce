#pragma once

#include <QPointer>
#include <QWidget>

class QBoxLayout;

// One place in a layout whose widget is swapped for another. The old widget is hidden at once and
// deleted once control is back in the event loop: the swap may come from inside one of its own
// signals (a button of the page that goes away).
class ContentSlot {
public:
    explicit ContentSlot(QBoxLayout *layout);

    // Shows `next` (nothing when null) in place of the current widget, and takes ownership of it.
    void swap(QWidget *next);
    QWidget *current() const { return _current; }
    QBoxLayout *layout() const { return _layout; }

private:
    QBoxLayout *_layout;
    QPointer<QWidget> _current;
};
