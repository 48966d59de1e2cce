/*
 * Stacks a floating label, a line edit and an error message, and keeps the three in step. Each
 * text change goes through _updateFloatingLabel(), which shows the label only while text hides the
 * placeholder with the same words. setErrorText() drives both the message and the "error" property
 * that the style sheet turns into a red outline. Masking is optional: enablePasswordMasking()
 * creates the eye action, and toggleMasking() then switches the echo mode and redraws it.
 */
#include "core/common/app_form_field.h"

#include "core/common/app_icon.h"
#include "core/common/app_theme.h"

#include <QAction>
#include "core/common/app_label.h"
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

AppFormField::AppFormField(const QString &label, QWidget *parent)
    : QWidget(parent), _labelText(label), _label(new AppLabel(label, this)), _edit(new QLineEdit(this)),
      _error(new AppLabel(this))
{
    // The style sheet of AppTheme selects the label and the message by the names fieldLabel and
    // fieldError.
    _label->setObjectName(QStringLiteral("fieldLabel"));
    _edit->setObjectName(QStringLiteral("fieldEdit"));
    _error->setObjectName(QStringLiteral("fieldError"));
    _edit->setPlaceholderText(label);
    // Matches the style sheet: 42 pixels of minimum height plus a 1-pixel border above and below
    // make 44.
    _edit->setFixedHeight(fieldHeight);
    _error->setWordWrap(true);
    _error->hide();

    // The label keeps its room while it is empty, so the field does not jump when typing starts.
    _label->setFixedHeight(_label->sizeHint().height());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(_label);
    layout->addWidget(_edit);
    layout->addWidget(_error);

    connect(_edit, &QLineEdit::textChanged, this, &AppFormField::_updateFloatingLabel);
    _updateFloatingLabel();
    setInputEnabled(true);
}

QString AppFormField::text() const
{
    return _edit->text();
}

void AppFormField::setText(const QString &text)
{
    _edit->setText(text);
}

QString AppFormField::label() const
{
    return _labelText;
}

void AppFormField::setErrorText(const QString &message)
{
    _error->setText(message);
    _error->setVisible(!message.isEmpty());
    _edit->setProperty("error", !message.isEmpty());
    // A changed property does not restyle a widget by itself; polishing again makes the
    // [error="true"] rules apply or stop applying.
    _edit->style()->unpolish(_edit);
    _edit->style()->polish(_edit);
}

QString AppFormField::errorText() const
{
    return _error->text();
}

void AppFormField::setLeadingIcon(const QString &iconName)
{
    _edit->addAction(AppIcon::icon(iconName, QColor(AppTheme::primaryColor), 20), QLineEdit::LeadingPosition);
}

void AppFormField::enablePasswordMasking()
{
    // A second call would add a second eye and mask a text the user has chosen to show.
    if (_eye) {
        return;
    }
    _edit->setEchoMode(QLineEdit::Password);
    _eye = _edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    _eye->setObjectName(QStringLiteral("maskToggle"));
    connect(_eye, &QAction::triggered, this, &AppFormField::toggleMasking);
    _updateEyeIcon();
}

bool AppFormField::isMasked() const
{
    return _edit->echoMode() == QLineEdit::Password;
}

void AppFormField::toggleMasking()
{
    _edit->setEchoMode(isMasked() ? QLineEdit::Normal : QLineEdit::Password);
    _updateEyeIcon();
}

void AppFormField::setInputEnabled(bool enabled)
{
    _edit->setEnabled(enabled);
    const Qt::CursorShape pointer = enabled ? Qt::IBeamCursor : Qt::ForbiddenCursor;
    _edit->setCursor(pointer);
    setCursor(enabled ? Qt::ArrowCursor : Qt::ForbiddenCursor);
}

bool AppFormField::isInputEnabled() const
{
    return _edit->isEnabled();
}

void AppFormField::setFieldWidth(int width)
{
    setFixedWidth(width);
}

void AppFormField::_updateFloatingLabel()
{
    _label->setText(_edit->text().isEmpty() ? QString() : _labelText);
}

void AppFormField::_updateEyeIcon()
{
    const QString name = isMasked() ? QStringLiteral("visibility_off") : QStringLiteral("visibility");
    _eye->setIcon(AppIcon::icon(name, QColor(AppTheme::primaryColor), 20));
    // The icon shows the present state, the tooltip what a click will do: masked gives
    // visibility_off and "Afficher".
    _eye->setToolTip(isMasked() ? QStringLiteral("Afficher") : QStringLiteral("Masquer"));
}
