/*
 * Shows an optional day and lets the user pick or clear it. User actions go through _choose, which
 * stores the day, redraws and emits dateChosen; setDate does the same without the signal, so code
 * can set the field without causing a reaction. The display is derived from _date alone in
 * _refresh. The picker works asynchronously: it is opened, and its calendar calls back with the
 * chosen day.
 */
#include "features/statistics/presentation/widgets/weighings_list_date_field.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "core/utils/clock.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

WeighingsListDateField::WeighingsListDateField(const QString &title, std::shared_ptr<Clock> clock, QWidget *parent)
    : QWidget(parent), _clock(std::move(clock)), _text(new AppLabel(this)), _button(new QToolButton(this))
{
    setFixedWidth(fieldWidth);
    setCursor(Qt::PointingHandCursor);
    auto *heading = new AppLabel(title, this);
    heading->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("dateBox"));
    box->setStyleSheet(QStringLiteral("#dateBox { background: %1; border: 1px solid %2; border-radius: 6px; }")
                           .arg(AppTheme::css(AppTheme::fieldFill), AppTheme::css(AppTheme::fieldBorder)));
    _text->setObjectName(QStringLiteral("dateText"));
    _button->setObjectName(QStringLiteral("dateButton"));
    _button->setAutoRaise(true);
    // _date is read at the time of the click, so one connection serves both roles of the button;
    // _refresh keeps its icon and tooltip in step.
    connect(_button, &QToolButton::clicked, this, [this] {
        if (_date) {
            _choose(std::nullopt);
        } else {
            _openPicker();
        }
    });
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(10, 4, 4, 4);
    boxLayout->addWidget(_text, 1);
    boxLayout->addWidget(_button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(heading);
    layout->addWidget(box);
    // Gives the text and the button their empty look; both have to exist by now.
    _refresh();
}

void WeighingsListDateField::setDate(std::optional<QDate> date)
{
    _date = date;
    _refresh();
}

// The button takes its own presses, so clearing the date does not open the picker as well.
void WeighingsListDateField::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        _openPicker();
    }
    QWidget::mousePressEvent(event);
}

void WeighingsListDateField::_openPicker()
{
    // Allows one picker at a time. The pointer turns null by itself once the dialog is deleted,
    // after which a new one can open.
    if (_picker) {
        return;
    }
    _picker = new QDialog(this);
    _picker->setObjectName(QStringLiteral("datePicker"));
    _picker->setAttribute(Qt::WA_DeleteOnClose);
    auto *calendar = new QCalendarWidget(_picker);
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(true);
    // The clock is asked at each opening, so the upper limit moves along with the current day.
    const QDate today = _clock->now().date();
    calendar->setDateRange(earliest, today.addDays(365));
    calendar->setSelectedDate(_date.value_or(today));
    auto *layout = new QVBoxLayout(_picker);
    layout->addWidget(calendar);
    // Listeners of dateChosen run while the picker is still open; accept then closes it, which
    // also leads to its deletion.
    const auto choose = [this](const QDate &day) {
        _choose(day);
        _picker->accept();
    };
    connect(calendar, &QCalendarWidget::clicked, _picker, choose);
    // The activated signal covers choosing a day with the Enter key, which clicked does not
    // report.
    connect(calendar, &QCalendarWidget::activated, _picker, choose);
    // Returns at once, without waiting for a choice. Closing the dialog without choosing leaves
    // the date as it was.
    _picker->open();
}

// The date is stored before the signal, so a listener that calls date() already gets the new
// value. An empty optional means cleared.
void WeighingsListDateField::_choose(std::optional<QDate> date)
{
    setDate(date);
    Q_EMIT dateChosen(date);
}

void WeighingsListDateField::_refresh()
{
    _text->setText(_date ? _date->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-"));
    _text->setStyleSheet(_date ? QStringLiteral("color: #212121;") : QStringLiteral("color: #9E9E9E;"));
    const QColor iconColor(0x61, 0x61, 0x61);
    _button->setIcon(AppIcon::icon(_date ? QStringLiteral("clear") : QStringLiteral("calendar_today"), iconColor, 18));
    _button->setToolTip(_date ? QStringLiteral("Effacer la date") : QStringLiteral("Choisir une date"));
}
