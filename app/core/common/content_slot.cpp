/*
 * Keeps at most one widget at the end of a layout.
 */
#include "core/common/content_slot.h"

#include <QBoxLayout>

ContentSlot::ContentSlot(QBoxLayout *layout) : _layout(layout) {}

void ContentSlot::swap(QWidget *next)
{
    // The QPointer is null when the widget was already deleted elsewhere, so the removal is
    // skipped.
    if (_current) {
        _layout->removeWidget(_current);
        _current->hide();
        _current->deleteLater();
    }
    _current = next;
    if (_current) {
        _layout->addWidget(_current);
        _current->show();
    }
}
