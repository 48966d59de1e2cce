#pragma once

#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QString>

class QWidget;

// Notes when each named label of a window is painted with a text it did not show before: its
// name, the text and the moment the painted frame had been handed on (the steady clock in
// nanoseconds, which every process of the machine shares). It lets a measure see what the
// producer sees; made only when the main window asks for it, so no window pays for it otherwise.
class SecondWindowPaintLog : public QObject {
    Q_OBJECT
public:
    // The oldest entries go beyond this.
    static constexpr int maxEntries = 4096;

    explicit SecondWindowPaintLog(QWidget *window, QObject *parent = nullptr);

    // The paints noted since the last call, oldest first, as [{"name","text","at"}]; then forgets them.
    QJsonArray take();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void note(const QString &name, const QString &text);

    QHash<QObject *, QString> _shownTexts;
    QJsonArray _entries;
};
