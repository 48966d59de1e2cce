#pragma once

#include "features/statistics/presentation/cubits/weighings_list_pages.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

// The listed weighings as one list model, read from WeighingsListPages a page at a time as the
// view asks for rows. A row whose page is not read yet shows "-" until its page arrives. Only the
// pages of the current listing are kept, and only the last few dozen of them; a page that arrives
// for an earlier listing is dropped.
class WeighingsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // What one card shows, as text, plus its status for the colours.
    enum Role {
        CodeRole = Qt::UserRole + 1,
        DateRole,
        FarmerRole,
        ProductRole,
        WeightLabelRole,
        WeightRole,
        StatusLabelRole,
        StatusRole, // WeighingStatus as int; invalid while the row is not read
        AmountRole, // the amount payable, "1 250 FCFA" or "-"
    };
    static constexpr int keptPages = 40;

    explicit WeighingsListModel(QObject *parent = nullptr);

    void setPages(std::shared_ptr<const WeighingsListPages> pages);
    const WeighingsListPages *pages() const { return _pages.get(); }
    // The weighing of that row when its page is read; none otherwise (it asks for the page).
    const WeighingEntity *weighingAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    // A page was read and its rows changed (for tests and measurements).
    void pageRead(qsizetype page);

private:
    void _requestPage(qsizetype page) const;
    QCoro::Task<> _readPage(std::shared_ptr<const WeighingsListPages> pages, qsizetype page);
    void _keepPage(qsizetype page, QList<std::optional<WeighingEntity>> weighings);

    std::shared_ptr<const WeighingsListPages> _pages;
    // Each page's weighings in the order of its ids; none where an id has no row any more.
    QHash<qsizetype, QList<std::optional<WeighingEntity>>> _readPages;
    QList<qsizetype> _pageOrder;
    mutable QSet<qsizetype> _pendingPages;
};
