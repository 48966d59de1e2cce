/*
 * Looks producers up while the user types and swaps the search field for the chosen producer. Each
 * text change raises a generation counter, then either empties the list or starts a coroutine
 * whose answer is used only if the counter has not moved and the widget still exists. Choosing a
 * row stores the producer and empties the field, which goes through the same text handler.
 * Visibility is not set piecemeal: _refresh() derives it from the selection, the results and the
 * searching flag, so it must run after one of them changes.
 */
#include "features/weighings/presentation/widgets/producer_search.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "core/common/loading_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int badgeSize = 32;

QString badgeLetter(const QString &name)
{
    // An empty name gives "?", and "awa" gives "A".
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

AppLabel *badge(const QString &name, QWidget *parent)
{
    auto *label = new AppLabel(badgeLetter(name), parent);
    label->setObjectName(QStringLiteral("producerBadge"));
    label->setFixedSize(badgeSize, badgeSize);
    label->setAlignment(Qt::AlignCenter);
    // Half of the 32 pixel side is a radius of 16, which turns the square label into a disc.
    label->setStyleSheet(QStringLiteral("border-radius: %1px; color: white; font-weight: bold; background: %2;")
                             .arg(badgeSize / 2)
                             .arg(AppTheme::css(AppTheme::primaryColor)));
    return label;
}
} // namespace

ProducerSearch::ProducerSearch(std::shared_ptr<SearchFarmersUseCase> searchFarmers, QWidget *parent)
    : QWidget(parent), _searchFarmers(std::move(searchFarmers))
{
    setObjectName(QStringLiteral("ProducerSearch"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    _searchRow = new QWidget(this);
    auto *searchLayout = new QHBoxLayout(_searchRow);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    _input = new QLineEdit(_searchRow);
    _input->setObjectName(QStringLiteral("producerSearchInput"));
    _input->setPlaceholderText(QStringLiteral("Rechercher un client..."));
    _input->addAction(AppIcon::icon(QStringLiteral("search"), QColor(AppTheme::primaryColor), 20), QLineEdit::LeadingPosition);
    searchLayout->addWidget(_input, 1);
    _progress = new LoadingWidget(QColor(AppTheme::primaryColor), _searchRow);
    _progress->setObjectName(QStringLiteral("producerSearchProgress"));
    _progress->setFixedSize(LoadingWidget::animationSize, 20);
    searchLayout->addWidget(_progress);

    _selectedRow = new QFrame(this);
    _selectedRow->setObjectName(QStringLiteral("selectedProducer"));
    _selectedRow->setStyleSheet(QStringLiteral("#selectedProducer { border: 2px solid %1; border-radius: 6px; }")
                                    .arg(AppTheme::css(AppTheme::primaryColor)));
    auto *selectedLayout = new QHBoxLayout(_selectedRow);
    auto *check = new AppLabel(_selectedRow);
    check->setPixmap(AppIcon::pixmap(QStringLiteral("check_circle"), QColor(AppTheme::primaryColor), 20));
    _selectedName = new AppLabel(_selectedRow);
    _selectedName->setObjectName(QStringLiteral("selectedProducerName"));
    _selectedName->setStyleSheet(QStringLiteral("font-weight: bold;"));
    _clearButton = new QToolButton(_selectedRow);
    _clearButton->setObjectName(QStringLiteral("clearProducerButton"));
    _clearButton->setIcon(AppIcon::icon(QStringLiteral("close"), QColor(AppTheme::disabledText), 18));
    _clearButton->setAutoRaise(true);
    _clearButton->setToolTip(QStringLiteral("Retirer le client"));
    selectedLayout->addWidget(check);
    selectedLayout->addWidget(_selectedName, 1);
    selectedLayout->addWidget(_clearButton);

    _resultsArea = new QScrollArea(this);
    _resultsArea->setObjectName(QStringLiteral("producerResults"));
    _resultsArea->setWidgetResizable(true);
    _resultsArea->setMaximumHeight(resultsMaximumHeight);
    auto *resultsBody = new QWidget(_resultsArea);
    _resultsLayout = new QVBoxLayout(resultsBody);
    _resultsLayout->setContentsMargins(0, 0, 0, 0);
    _resultsLayout->setSpacing(0);
    _resultsArea->setWidget(resultsBody);

    layout->addWidget(_searchRow);
    layout->addWidget(_selectedRow);
    layout->addWidget(_resultsArea);

    connect(_input, &QLineEdit::textChanged, this, &ProducerSearch::_onTextChanged);
    connect(_clearButton, &QToolButton::clicked, this, &ProducerSearch::_clearSelection);
    // With no choice, no results and no search yet, this leaves just the search field visible.
    _refresh();
}

void ProducerSearch::_onTextChanged(const QString &text)
{
    // Raised before the length test, so shortening the text to one character also drops a search
    // still under way.
    ++_searchGeneration;
    if (text.size() < minimumQueryLength) {
        _searching = false;
        _showResults({});
        return;
    }
    _search(text);
}

// The text is taken by value because the coroutine outlives the call: a reference to the signal's
// argument could dangle once it is suspended.
QCoro::Task<> ProducerSearch::_search(QString text)
{
    const quint64 generation = _searchGeneration;
    // The widget may be destroyed while the search is awaited. The pointer then turns null, and it
    // has to be tested before a member is touched again.
    QPointer<ProducerSearch> self(this);
    _searching = true;
    _refresh();
    // A local share keeps the use case alive for the whole wait, even if the widget and its own
    // share are gone.
    const std::shared_ptr<SearchFarmersUseCase> searchFarmers = _searchFarmers;
    const Result<QList<FarmerEntity>> found = co_await searchFarmers->call(text);
    // Typing "ab" then "abc" starts searches 1 and 2. The answer to 1 finds the counter at 2 and
    // leaves without clearing _searching, which now belongs to search 2, and without emitting
    // searchFinished.
    if (!self || generation != _searchGeneration) {
        co_return;
    }
    _searching = false;
    // A failed search shows no list and no message.
    _showResults(found.isFailure() ? QList<FarmerEntity>() : found.value());
    Q_EMIT searchFinished();
}

void ProducerSearch::_showResults(QList<FarmerEntity> results)
{
    _results = std::move(results);
    while (QLayoutItem *item = _resultsLayout->takeAt(0)) {
        // Rows are hidden at once but deleted later, because this can run inside the click handler
        // of one of them, through _select(). The stretch at the end has no widget, and takeAt()
        // hands over each layout item, so the item is deleted here.
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    for (const FarmerEntity &producer : std::as_const(_results)) {
        QWidget *row = _buildRow(producer);
        _resultsLayout->addWidget(row);
        row->show();
    }
    // The loop above removed the previous stretch too. It takes the spare height, so that a few
    // rows stay together at the top.
    _resultsLayout->addStretch(1);
    _refresh();
}

QWidget *ProducerSearch::_buildRow(const FarmerEntity &producer)
{
    auto *row = new QPushButton(_resultsArea->widget());
    row->setObjectName(QStringLiteral("producerResultRow"));
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; border-bottom: 1px solid #e0e0e0; text-align: left; }"));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->addWidget(badge(producer.name, row));
    auto *texts = new QVBoxLayout;
    auto *name = new AppLabel(producer.name, row);
    name->setObjectName(QStringLiteral("producerResultName"));
    texts->addWidget(name);
    if (producer.phone && !producer.phone->isEmpty()) {
        auto *phone = new AppLabel(*producer.phone, row);
        phone->setObjectName(QStringLiteral("producerResultPhone"));
        phone->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
        texts->addWidget(phone);
    }
    rowLayout->addLayout(texts, 1);
    // The labels would otherwise receive the mouse themselves. Ignoring it lets a press anywhere
    // on the row reach the button.
    for (QWidget *child : row->findChildren<QWidget *>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A push button takes its size from its own text and icon, not from a layout inside it. This
    // one has neither, so the height comes from the layout.
    row->setMinimumHeight(rowLayout->sizeHint().height());
    // The producer is captured by value, since _select() replaces the list it came from while the
    // handler is still running.
    connect(row, &QPushButton::clicked, this, [this, producer] { _select(producer); });
    return row;
}

void ProducerSearch::_select(const FarmerEntity &producer)
{
    _selected = producer;
    _selectedName->setText(producer.name);
    // clear() emits textChanged if there was text, which raises the generation and so drops a
    // search still running. The call below empties the list even when the field was already empty,
    // and refreshes the view with the new selection.
    _input->clear();
    _showResults({});
}

void ProducerSearch::_clearSelection()
{
    _selected.reset();
    _input->clear();
    // The field was emptied when the producer was chosen, so clear() may emit nothing. Without
    // this call the search row would then stay hidden.
    _refresh();
}

void ProducerSearch::_refresh()
{
    _selectedRow->setVisible(_selected.has_value());
    _searchRow->setVisible(!_selected.has_value());
    // The list is shown only while there is something in it and nobody is chosen, so an empty
    // result leaves no blank area.
    _resultsArea->setVisible(!_selected && !_results.isEmpty());
    _progress->setVisible(_searching);
}
