#pragma once

#include <QVariant>
#include <QWidget>

#include <optional>

class AppLabel;
class QComboBox;

// A dropdown with its label above and an error line under it; it reads "Selectionner" while it
// has no value. An editable one takes any typed text as its value.
class LabelledDropdown : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString shown;
        QVariant value;
    };

    explicit LabelledDropdown(const QString &label, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const;
    void setEditable();
    void setOptions(const QList<Option> &options);
    // Chooses the option holding `value`; a value that no option holds is added as the first
    // option, shown as its text. None clears the choice.
    void setValue(const std::optional<QVariant> &value);
    std::optional<QVariant> value() const;
    // Text values ("" counts as none once trimmed).
    std::optional<QString> text() const;
    void setErrorText(const QString &message);
    QString errorText() const;

    QComboBox *comboBox() const { return _combo; }

Q_SIGNALS:
    void valueChanged();

private:
    AppLabel *_label;
    QComboBox *_combo;
    AppLabel *_error;
};
