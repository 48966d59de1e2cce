/*
 * Compares a label's text at each paint with the one it last painted, queues a timed note when
 * they differ, and keeps the notes until take() hands them over.
 */
#include "core/platform/second_window_paint_log.h"

#include <QEvent>
#include <QJsonObject>
#include <QLabel>
#include <QWidget>

#include <chrono>

SecondWindowPaintLog::SecondWindowPaintLog(QWidget *window, QObject *parent) : QObject(parent)
{
    // Only labels that exist and have a name at this moment are watched.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->objectName().isEmpty()) {
            label->installEventFilter(this);
        }
    }
}

QJsonArray SecondWindowPaintLog::take()
{
    return std::exchange(_entries, {});
}

bool SecondWindowPaintLog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint) {
        return false;
    }
    const auto *label = static_cast<QLabel *>(watched);
    const QString text = label->text();
    // A new entry starts as empty text, so painting "A", "A", "B" gives two notes, and a first
    // paint without text gives none.
    QString &shown = _shownTexts[watched];
    if (shown != text) {
        shown = text;
        // Queued, it runs once the whole window has been painted and flushed.
        QMetaObject::invokeMethod(this, [this, name = label->objectName(), text] { note(name, text); }, Qt::QueuedConnection);
    }
    return false;
}

void SecondWindowPaintLog::note(const QString &name, const QString &text)
{
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
    if (_entries.size() >= maxEntries) {
        _entries.removeFirst();
    }
    // As text the time keeps every digit; a JSON number read as a double is exact only up to 2^53,
    // about 104 days in nanoseconds.
    _entries.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("text"), text},
                                {QStringLiteral("at"), QString::number(now.count())}});
}
