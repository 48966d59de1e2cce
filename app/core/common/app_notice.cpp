/*
 * Shows one message at a time at the bottom of a window, as a child of that window. show() deletes
 * the notice it finds through current(), builds the new one, adds its buttons and only then places
 * it, since buttons narrow the room for the text. A single-shot timer started in the constructor
 * ends the notice, and _addActions() restarts it for longer. An event filter on the window keeps
 * the notice in place when the window is resized.
 */
#include "core/common/app_notice.h"

#include "core/common/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
constexpr int bottomMargin = 24;
constexpr int sideMargin = 24;
} // namespace

AppNotice::AppNotice(Kind kind, const QString &text, QWidget *window) : AppLabel(text, window), _kind(kind)
{
    setObjectName(QStringLiteral("appNotice"));
    // The theme's AppNotice[kind=...] rules read this property, so it is set before
    // ensurePolished() below.
    setProperty("kind", kind == Kind::Success ? QStringLiteral("success") : QStringLiteral("error"));
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(kind == Kind::Success ? AppTheme::successGreen : AppTheme::errorRed));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setMargin(12);
    // The theme's font size and padding apply now: a height measured with the font from before
    // them cut the letters that go below the line.
    ensurePolished();

    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &QObject::deleteLater);
    _timer.start(displayMilliseconds);
    window->installEventFilter(this);
}

AppNotice *AppNotice::showSuccess(QWidget *anyWidgetOfWindow, const QString &text, const QList<Action> &actions)
{
    return show(Kind::Success, anyWidgetOfWindow, text, actions);
}

AppNotice *AppNotice::showError(QWidget *anyWidgetOfWindow, const QString &text)
{
    return show(Kind::Error, anyWidgetOfWindow, text);
}

AppNotice *AppNotice::current(QWidget *anyWidgetOfWindow)
{
    QWidget *window = anyWidgetOfWindow->window();
    return window->findChild<AppNotice *>(QStringLiteral("appNotice"), Qt::FindDirectChildrenOnly);
}

AppNotice *AppNotice::show(Kind kind, QWidget *anyWidgetOfWindow, const QString &text, const QList<Action> &actions)
{
    QWidget *window = anyWidgetOfWindow->window();
    // Looked up before the new notice exists, because both carry the name current() searches for.
    // Deleted at once, the old one cannot be found again.
    if (AppNotice *previous = current(window)) {
        delete previous;
    }
    auto *notice = new AppNotice(kind, text, window);
    if (!actions.isEmpty()) {
        notice->_addActions(actions);
    }
    notice->_placeAtBottom();
    // AppNotice::show() hides the inherited show(), hence the qualified call.
    notice->QLabel::show();
    notice->raise();
    return notice;
}

bool AppNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        _placeAtBottom();
    }
    return QLabel::eventFilter(watched, event);
}

void AppNotice::_addActions(const QList<Action> &actions)
{
    _actions = new QWidget(this);
    auto *row = new QHBoxLayout(_actions);
    row->setContentsMargins(0, 0, 0, 0);
    for (const Action &action : actions) {
        auto *button = new QPushButton(action.text, _actions);
        button->setObjectName(QStringLiteral("noticeAction"));
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, run = action.run] {
            // Gone from the window at once, so that an action may show a notice of its own.
            hide();
            // Under its old name, this notice would be found by a show() called from run() and
            // deleted while its button's click is still being handled.
            setObjectName(QStringLiteral("closedNotice"));
            deleteLater();
            if (run) {
                run();
            }
        });
        row->addWidget(button);
    }
    // The text keeps clear of the buttons, inside the theme's padding.
    QMargins room = contentsMargins();
    room.setRight(room.right() + _actions->sizeHint().width() + margin());
    setContentsMargins(room);
    _timer.start(withActionsMilliseconds);
}

void AppNotice::_placeAtBottom()
{
    const QRect area = parentWidget()->rect();
    // A window 800 pixels wide gives 800 - 48 = 752; below 168 the width stays at 120.
    const int width = qMax(120, area.width() - 2 * sideMargin);
    setFixedWidth(width);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    // QRect::bottom() is top + height - 1: in a window 600 high, a notice 50 high starts at 599 -
    // 24 - 50 = 525.
    setGeometry(area.left() + sideMargin, area.bottom() - bottomMargin - height, width, height);
    if (_actions) {
        const QSize actions = _actions->sizeHint();
        // The row ends one margin from the right edge: 150 pixels wide in a 752-pixel notice, it
        // starts at 752 - 150 - 12 = 590.
        _actions->setGeometry(width - actions.width() - margin(), (height - actions.height()) / 2, actions.width(), actions.height());
    }
}
