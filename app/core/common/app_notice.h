#pragma once

#include "core/common/app_label.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>

// The short notice at the bottom of a window: green for a success, red for an error, gone after
// four seconds, or ten when it offers actions (buttons at its right that close it when clicked).
// A new notice replaces the one showing in the same window. The notice belongs to
// the window, so it outlives the screen that showed it. Its text is plain text, as for every
// AppLabel: the messages it shows often come from outside.
class AppNotice : public AppLabel {
    Q_OBJECT
public:
    enum class Kind { Success, Error };
    static constexpr int displayMilliseconds = 4000;
    static constexpr int withActionsMilliseconds = 10000;

    struct Action {
        QString text;
        std::function<void()> run;
    };

    static AppNotice *showSuccess(QWidget *anyWidgetOfWindow, const QString &text, const QList<Action> &actions = {});
    static AppNotice *showError(QWidget *anyWidgetOfWindow, const QString &text);
    // The notice showing in that window, or none.
    static AppNotice *current(QWidget *anyWidgetOfWindow);

    Kind kind() const { return _kind; }
    int durationMilliseconds() const { return _timer.interval(); }
    bool isCountingDown() const { return _timer.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppNotice(Kind kind, const QString &text, QWidget *window);
    static AppNotice *show(Kind kind, QWidget *anyWidgetOfWindow, const QString &text, const QList<Action> &actions = {});
    void _addActions(const QList<Action> &actions);
    void _placeAtBottom();

    Kind _kind;
    QTimer _timer;
    QWidget *_actions = nullptr;
};
