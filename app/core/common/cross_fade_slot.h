#pragma once

#include "core/common/content_slot.h"

#include <QLabel>
#include <QPointer>


// A ContentSlot whose change of widget cross-fades: a picture of the old widget lies over the new
// one and fades out. The old widget itself goes at once, as with ContentSlot, so nothing of it
// (state holders, timers) outlives the swap; only the picture stays for the fade.
class CrossFadeSlot {
public:
    static constexpr int fadeMilliseconds = 200;

    explicit CrossFadeSlot(QBoxLayout *layout);

    void swap(QWidget *next);
    QWidget *current() const { return _slot.current(); }
    // The fading picture while a fade runs, otherwise null.
    QLabel *fadingPicture() const { return _picture; }

private:
    void _fadeOut(QWidget *old);

    ContentSlot _slot;
    QPointer<QLabel> _picture;
};
