#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AppLabel;
class Clock;
class QToolButton;

// A date of the list's filter ("Du", "Au"): the chosen day as "dd/MM/yyyy" in dark text, or "-"
// in grey; a calendar icon while empty, a clear button once set. A click opens a French date
// picker on the chosen day (or today) that allows 1 January 2020 to 365 days after now.
class WeighingsListDateField : public QWidget {
    Q_OBJECT
public:
    static constexpr int fieldWidth = 180;
    static inline const QDate earliest = QDate(2020, 1, 1);

    WeighingsListDateField(const QString &title, std::shared_ptr<Clock> clock, QWidget *parent = nullptr);

    std::optional<QDate> date() const { return _date; }
    // Shows the date without telling anyone (the list sets its controls back).
    void setDate(std::optional<QDate> date);
    // The open picker, if any (its calendar is named "datePickerCalendar").
    QDialog *picker() const { return _picker.data(); }

Q_SIGNALS:
    // The user chose a day or cleared the field.
    void dateChosen(std::optional<QDate> date);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void _openPicker();
    void _choose(std::optional<QDate> date);
    void _refresh();

    std::shared_ptr<Clock> _clock;
    std::optional<QDate> _date;
    AppLabel *_text;
    QToolButton *_button;
    // Gone once the picker closes (it deletes itself), also while this field is being destroyed.
    QPointer<QDialog> _picker;
};
