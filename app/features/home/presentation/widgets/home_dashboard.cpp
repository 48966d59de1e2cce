/*
 * Lays out a loaded home state as one scrolling column, from the welcome header down to the recent
 * weighings. It only formats and places what it is given: the figures come from the state, the
 * moment from the caller and the click targets from the actions. Nothing updates in place, so new
 * data needs a new dashboard.
 */
#include "features/home/presentation/widgets/home_dashboard.h"

#include "core/common/app_label.h"
#include "features/home/presentation/home_texts.h"
#include "features/home/presentation/widgets/pending_weighings_box.h"
#include "features/home/presentation/widgets/recent_weighings_table.h"
#include "features/home/presentation/widgets/summary_card.h"
#include "features/home/presentation/widgets/welcome_header.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QColor green(0x2E, 0x7D, 0x32);
const QColor orange(0xF5, 0x7C, 0x00);
const QColor blue(0x19, 0x76, 0xD2);
const QColor purple(0x7B, 0x1F, 0xA2);
} // namespace

HomeDashboard::HomeDashboard(const HomeSuccess &data, const QDateTime &moment, const QList<QuickActionsBox::Action> &actions,
                             QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("homeDashboard"));
    // Lets the column follow the viewport's width; without it the column would keep its own size
    // and not fill the page.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("homeDashboardColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);

    layout->addWidget(new WelcomeHeader(HomeTexts::companyName(data.companySettings), moment, column));
    auto *summaryTitle = new AppLabel(QStringLiteral("Resume du jour"), column);
    summaryTitle->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    layout->addWidget(summaryTitle);
    // The row of cards is created without a parent; adding it to the layout hands it to the
    // column.
    layout->addWidget(_cards(data));

    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(20);
    // Stretch factors 1 and 2 share the width as far as the contents allow: 1020 pixels less the
    // spacing of 20 give about 333 and 667. Top alignment lets each box keep its own height.
    boxes->addWidget(new QuickActionsBox(actions, column), 1, Qt::AlignTop);
    boxes->addWidget(new PendingWeighingsBox(data.pendingWeighings, data.pendingCount, column), 2, Qt::AlignTop);
    layout->addLayout(boxes);
    layout->addWidget(new RecentWeighingsTable(data.recentWeighings, column));
    // Takes up spare height, so a short page stays packed at the top.
    layout->addStretch();
    // The scroll area becomes the column's owner. The column has to have its layout by now, which
    // is why this comes last.
    setWidget(column);
}

QWidget *HomeDashboard::_cards(const HomeSuccess &data)
{
    // Each pair holds a card's object name and its content, in order from left to right. Two
    // weighings totalling 700.8 show "2" with "700.8 kg" and an average of "350.4 kg"; a day
    // without any shows "0" with "0.0 kg" and an average of "-".
    const QList<std::pair<QString, SummaryCard::Content>> cards = {
        {QStringLiteral("completedCard"),
         {QStringLiteral("scale"), green, QString::number(data.todayCount), QStringLiteral("Pesees terminees"),
          HomeTexts::kilograms(data.todayNetWeight)}},
        {QStringLiteral("pendingCard"),
         {QStringLiteral("hourglass_empty"), orange, QString::number(data.pendingCount), QStringLiteral("En attente"),
          QStringLiteral("a completer")}},
        {QStringLiteral("averageCard"),
         {QStringLiteral("trending_up"), blue, HomeTexts::averageKilograms(data.todayNetWeight, data.todayCount),
          QStringLiteral("Poids moyen"), QStringLiteral("par pesee")}},
        {QStringLiteral("productsCard"),
         {QStringLiteral("inventory_2"), purple, QString::number(data.todayProductCount), QStringLiteral("Produits"),
          QStringLiteral("differents")}},
    };
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    for (const auto &[name, content] : cards) {
        auto *card = new SummaryCard(content, name, row);
        // Ignoring the width hint makes the equal stretch decide alone, so a long figure does not
        // widen its card. A row of 1048 pixels less three gaps of 16 gives four cards of 250.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(card, 1);
    }
    return row;
}
