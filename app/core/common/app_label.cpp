#include "core/common/app_label.h"

AppLabel::AppLabel(QWidget *parent) : AppLabel(QString(), parent) {}

AppLabel::AppLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    // Set before the text, so that no text is ever laid out as markup, not even once.
    setTextFormat(Qt::PlainText);
    setText(text);
}
