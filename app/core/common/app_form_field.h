#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;

// A labelled form field: the label floats above the text once there is text, the field is
// outlined (red while it shows an error message) and the message shows under it.
// It is the base of AppTextInput and AppPhoneInput and of the log-in screens' fields.
class AppFormField : public QWidget {
    Q_OBJECT
public:
    static constexpr int fieldHeight = 44;

    explicit AppFormField(const QString &label, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return _edit; }
    QString text() const;
    void setText(const QString &text);
    QString label() const;

    // An empty message clears the error look.
    void setErrorText(const QString &message);
    QString errorText() const;

    void setLeadingIcon(const QString &iconName);

    // Masks the characters and adds an eye at the end of the field that shows or masks them.
    void enablePasswordMasking();
    bool isMasked() const;
    void toggleMasking();

    // Disabled: shown on the disabled fill, cannot be edited, "forbidden" pointer.
    void setInputEnabled(bool enabled);
    bool isInputEnabled() const;

    void setFieldWidth(int width);

private:
    void _updateFloatingLabel();
    void _updateEyeIcon();

    QString _labelText;
    QLabel *_label;
    QLineEdit *_edit;
    QLabel *_error;
    QAction *_eye = nullptr;
};
