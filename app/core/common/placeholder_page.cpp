/*
 * Gives a single label the page's whole area inside the layout's margins, so the label's own
 * alignment centres the text.
 */
#include "core/common/placeholder_page.h"

#include "core/common/app_label.h"
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &text, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlaceholderPage"));
    auto *label = new AppLabel(text, this);
    label->setObjectName(QStringLiteral("placeholderText"));
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
}
