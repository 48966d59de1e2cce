/*
 * Serves rows from a cache of pages and reads a page when a row on it is first asked for. data()
 * goes through weighingAt(), which on a miss calls _requestPage(); that starts the coroutine
 * _readPage(), and _keepPage() stores the result, drops the oldest pages and emits dataChanged so
 * that the view asks again. The pointer _pages stands for the listing on show, and a reading begun
 * for another one is discarded.
 */
#include "features/statistics/presentation/widgets/weighings_list_model.h"

#include "features/statistics/presentation/widgets/weighings_list_texts.h"
#include "features/weighings/domain/entities/amount_payable.h"

#include <QPointer>

WeighingsListModel::WeighingsListModel(QObject *parent) : QAbstractListModel(parent) {}

void WeighingsListModel::setPages(std::shared_ptr<const WeighingsListPages> pages)
{
    beginResetModel();
    _pages = std::move(pages);
    _readPages.clear();
    _pageOrder.clear();
    // Page numbers start again with each listing, so a number left here would stop the new listing
    // from ever reading that page.
    _pendingPages.clear();
    endResetModel();
}

int WeighingsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !_pages ? 0 : int(_pages->count());
}

// The pointer leads into the cache and ends with its page, on eviction or on setPages(), so use it
// at once and do not store it.
const WeighingEntity *WeighingsListModel::weighingAt(int row) const
{
    if (!_pages || row < 0 || row >= _pages->count()) {
        return nullptr;
    }
    const qsizetype page = row / WeighingsListPages::pageSize;
    const auto found = _readPages.constFind(page);
    if (found == _readPages.constEnd()) {
        _requestPage(page);
        return nullptr;
    }
    const qsizetype offset = row % WeighingsListPages::pageSize;
    // A row whose id had no weighing in the reading gives null like an unread one, but asks for
    // nothing more.
    return offset < found->size() && found->at(offset) ? &*found->at(offset) : nullptr;
}

QVariant WeighingsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const WeighingEntity *weighing = weighingAt(index.row());
    if (!weighing) {
        return role == StatusRole ? QVariant() : QVariant(WeighingsListTexts::missing());
    }
    switch (role) {
    case Qt::DisplayRole:
    case CodeRole: return weighing->weighingCode;
    case DateRole: return WeighingsListTexts::referenceDate(*weighing);
    case FarmerRole: return WeighingsListTexts::orDash(weighing->farmerName);
    case ProductRole: return WeighingsListTexts::orDash(weighing->productName);
    case WeightLabelRole: return WeighingsListTexts::weightLabel(*weighing);
    case WeightRole: return WeighingsListTexts::weight(*weighing);
    case StatusLabelRole: return WeighingsListTexts::statusLabel(weighing->status);
    case StatusRole: return int(weighing->status);
    case AmountRole: return AmountPayable::textOf(*weighing);
    default: return {};
    }
}

QHash<int, QByteArray> WeighingsListModel::roleNames() const
{
    return {{CodeRole, "code"},           {DateRole, "date"},     {FarmerRole, "farmer"},
            {ProductRole, "product"},     {WeightLabelRole, "weightLabel"}, {WeightRole, "weight"},
            {StatusLabelRole, "statusLabel"}, {StatusRole, "status"}, {AmountRole, "amount"}};
}

void WeighingsListModel::_requestPage(qsizetype page) const
{
    // A number stays in this set after its page has arrived, until the page is evicted or the
    // listing changes. The many rows of one page that the view paints together thus start a single
    // reading.
    if (_pendingPages.contains(page)) {
        return;
    }
    _pendingPages.insert(page);
    // Reading a page changes no row now: its rows change when it arrives.
    const_cast<WeighingsListModel *>(this)->_readPage(_pages, page);
}

QCoro::Task<> WeighingsListModel::_readPage(std::shared_ptr<const WeighingsListPages> pages, qsizetype page)
{
    // The model can be destroyed or given another listing during the wait. The pages parameter
    // keeps the listing alive, and alive must be tested before _pages, which is a member of the
    // model.
    QPointer<WeighingsListModel> alive(this);
    Result<QList<WeighingEntity>> read = co_await pages->readPage(page);
    if (!alive || pages != _pages) {
        co_return;
    }
    // A page that failed stays "-" and is not asked for again while it is kept.
    const QList<WeighingEntity> weighings = read.isFailure() ? QList<WeighingEntity>() : std::move(read).value();
    QList<std::optional<WeighingEntity>> aligned;
    const qsizetype first = page * WeighingsListPages::pageSize;
    const qsizetype end = qMin<qsizetype>(first + WeighingsListPages::pageSize, pages->count());
    // Walks the ids of the page and the weighings read side by side. With ids 7, 8, 9 and
    // weighings 7 and 9, row 8 gets none and 9 still lands on its own row. This needs the
    // weighings in the order of the ids.
    qsizetype next = 0;
    for (qsizetype row = first; row < end; ++row) {
        if (next < weighings.size() && weighings.at(next).id == pages->idAt(row)) {
            aligned.append(weighings.at(next++));
        } else {
            aligned.append(std::nullopt);
        }
    }
    _keepPage(page, std::move(aligned));
}

void WeighingsListModel::_keepPage(qsizetype page, QList<std::optional<WeighingEntity>> weighings)
{
    _readPages.insert(page, std::move(weighings));
    _pageOrder.append(page);
    // Eviction follows the order of arrival, not of last use: the 41st page pushes out the first.
    // Its number also leaves _pendingPages, or the page could not be read again when the user
    // scrolls back.
    while (_pageOrder.size() > keptPages) {
        const qsizetype oldest = _pageOrder.takeFirst();
        _readPages.remove(oldest);
        _pendingPages.remove(oldest);
    }
    const int first = int(page * WeighingsListPages::pageSize);
    // The last page may be shorter than a full one, so the range stops at the last row of the
    // listing.
    const int last = int(qMin<qsizetype>(first + WeighingsListPages::pageSize, _pages->count())) - 1;
    Q_EMIT dataChanged(index(first), index(last));
    Q_EMIT pageRead(page);
}
