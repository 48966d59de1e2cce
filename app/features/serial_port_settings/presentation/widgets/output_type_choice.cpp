/*
 * Draws a checkable button as a tile with an icon, two lines of text and a check mark. The
 * button's checked state is the only record of the choice: toggled leads to _applyLook, which
 * redraws the icon, mark, border and background from it. Tiles do not uncheck one another here, so
 * exclusive choice is up to the code that groups them.
 */
#include "features/serial_port_settings/presentation/widgets/output_type_choice.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

OutputTypeChoice::OutputTypeChoice(const QString &value, const QString &title, const QString &subtitle, const QString &iconName,
                                   QWidget *parent)
    : QPushButton(parent), _value(value), _iconName(iconName), _icon(new QLabel(this)), _title(new AppLabel(title, this)),
      _check(new QLabel(this))
{
    setObjectName(QStringLiteral("outputType_") + value);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(72);
    auto *subtitleLabel = new AppLabel(subtitle, this);
    subtitleLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppTheme::css(AppTheme::disabledText)));
    _title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    _check->setPixmap(AppIcon::pixmap(QStringLiteral("check_circle"), QColor(AppTheme::primaryColor), 20));
    // The labels cover much of the button. Letting mouse events pass through them makes a click on
    // the icon or text count as a click on the tile. The casts give the list a single element
    // type.
    for (QWidget *part : {static_cast<QWidget *>(_icon), static_cast<QWidget *>(_title), static_cast<QWidget *>(subtitleLabel),
                          static_cast<QWidget *>(_check)}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(_title);
    texts->addWidget(subtitleLabel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(_icon);
    layout->addLayout(texts, 1);
    layout->addWidget(_check);
    connect(this, &QPushButton::toggled, this, &OutputTypeChoice::_applyLook);
    // A new button is unchecked and has emitted no toggled signal yet, so the first look must be
    // applied by hand.
    _applyLook();
}

QString OutputTypeChoice::title() const
{
    return _title->text();
}

bool OutputTypeChoice::showsCheckMark() const
{
    // isHidden reports whether the mark itself was hidden, so the answer is right even before the
    // window is shown, when isVisible would still be false.
    return !_check->isHidden();
}

void OutputTypeChoice::_applyLook()
{
    const bool chosen = isChecked();
    const QRgb accent = chosen ? AppTheme::primaryColor : AppTheme::disabledText;
    _icon->setPixmap(AppIcon::pixmap(_iconName, QColor(accent), 28));
    _check->setVisible(chosen);
    // The class selector keeps the border and background off the child labels and must follow the
    // class name if that changes. The border is 2px in both states, so choosing a tile does not
    // shift its content.
    setStyleSheet(QStringLiteral("OutputTypeChoice { text-align: left; border-radius: 10px; border: 2px solid %1; background: %2; }")
                      .arg(AppTheme::css(chosen ? AppTheme::primaryColor : AppTheme::fieldBorder),
                           AppTheme::css(chosen ? AppTheme::fieldFill : 0xFFFFFFFF)));
}
