/*
 * Fills the box either with a single centred message, when the list is empty, or with a grid whose
 * row 0 holds the headers and whose later rows hold the weighings in the order given. Both kinds
 * of cell come from the same helper, and rowTexts supplies the five texts of a row. The headers,
 * the stretch factors and those texts are matched by position alone, so a column added or moved
 * must change in all three.
 */
#include "features/home/presentation/widgets/recent_weighings_table.h"

#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "features/home/presentation/home_texts.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {
// The ratio 1.5 : 1 : 2 : 2 : 1.5, doubled into whole stretch factors.
constexpr int columnStretch[] = {3, 2, 4, 4, 3};
// Index of "Poids net", the last column: it is right-aligned, header included, and bold in the
// primary colour in the weighing rows.
constexpr int weightColumn = 4;
const QStringList headers = {QStringLiteral("Code"), QStringLiteral("Date"), QStringLiteral("Client"), QStringLiteral("Produit"),
                             QStringLiteral("Poids net")};

AppLabel *cell(const QString &text, int column, const QString &objectName, const QString &style, QWidget *parent)
{
    auto *label = new AppLabel(text, parent);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("padding: 8px; ") + style);
    label->setAlignment((column == weightColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // With no minimum width and an ignored size hint, the text does not widen its column and the
    // stretch factors alone share out the width: 800 pixels over 3 + 2 + 4 + 4 + 3 = 16 parts give
    // 150, 100, 200, 200 and 150.
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}
} // namespace

RecentWeighingsTable::RecentWeighingsTable(const QList<WeighingEntity> &recent, QWidget *parent)
    : HomeBox(QStringLiteral("history"), QStringLiteral("Dernieres pesees terminees"), QColor::fromRgba(AppTheme::primaryColor),
              QStringLiteral("recentWeighingsBox"), parent)
{
    if (recent.isEmpty()) {
        auto *empty = new AppLabel(QStringLiteral("Aucune pesee recente"), this);
        empty->setObjectName(QStringLiteral("recentEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color: grey; padding: 16px;"));
        body()->addWidget(empty);
        return;
    }
    auto *table = new QWidget(this);
    table->setObjectName(QStringLiteral("recentWeighingsTable"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    // Without gaps the backgrounds of the header cells join into one band.
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    const QString headerStyle = QStringLiteral("background: %1; font-weight: 600;").arg(AppTheme::css(AppTheme::fieldBorder));
    for (int column = 0; column < int(headers.size()); ++column) {
        grid->addWidget(cell(headers.at(column), column, QStringLiteral("recentHeader"), headerStyle, table), 0, column);
        grid->setColumnStretch(column, columnStretch[column]);
    }
    const QString weightStyle = QStringLiteral("font-weight: bold; color: %1;").arg(AppTheme::css(AppTheme::primaryColor));
    for (int row = 0; row < int(recent.size()); ++row) {
        const QStringList texts = rowTexts(recent.at(row));
        for (int column = 0; column < int(texts.size()); ++column) {
            // Row 0 is the header, so weighing 0 goes to grid row 1.
            grid->addWidget(cell(texts.at(column), column, QStringLiteral("recentCell"), column == weightColumn ? weightStyle : QString(), table),
                            row + 1, column);
        }
    }
    body()->addWidget(table);
}

QStringList RecentWeighingsTable::rowTexts(const WeighingEntity &weighing)
{
    // Same order as the headers, with the net weight at weightColumn.
    return {weighing.weighingCode, HomeTexts::dayAndTime(weighing.weighingDate2), HomeTexts::nameOrDash(weighing.farmerName),
            HomeTexts::nameOrDash(weighing.productName), HomeTexts::netWeight(weighing)};
}
