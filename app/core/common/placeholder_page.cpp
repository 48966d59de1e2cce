#include "core/common/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &text, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlaceholderPage"));
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("placeholderText"));
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
}
