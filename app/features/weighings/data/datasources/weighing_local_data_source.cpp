/*
 * Carries weighings between the domain entities and the local database. Reads go through _readings
 * and come back as entities; writes go to _database as a change set, joined by a journal note when
 * a first or second weight is recorded. The public methods hand guardStoreCall a lambda that does
 * the work and return its task without awaiting it, so the lambdas own their arguments. Refusals
 * are raised as LocalStorageException: 400 for missing input, 404 for a weighing without a digest,
 * 409 when the database call answers false.
 */
#include "features/weighings/data/datasources/weighing_local_data_source.h"

#include "core/database/app_database.h"
#include "core/errors/local_storage_exception.h"
#include "core/errors/store_error_wrapping.h"
#include "features/weighings/domain/entities/weighings_filter_rules.h"

#include <QTime>

namespace {

// Maps row by row without sorting or dropping any, so the order chosen by the query reaches the
// caller intact.
QList<WeighingEntity> toEntities(const QList<WeighingWithNames> &rows)
{
    QList<WeighingEntity> entities;
    entities.reserve(rows.size());
    for (const WeighingWithNames &row : rows) {
        entities.append(WeighingLocalDataSource::_mapToEntity(row));
    }
    return entities;
}

// The columns a weighing writes; remote id, sync status and creation time are left to the row.
WeighingsCompanion toChangeSet(const WeighingEntity &weighing)
{
    // Fields are copied one by one, so a field added to the entity is not saved until it is copied
    // here too. Creation and both kinds of update start from this change set.
    WeighingsCompanion change;
    change.weighingCode = weighing.weighingCode;
    change.weighingDate1 = weighing.weighingDate1;
    change.weight1 = weighing.weight1;
    change.weighingDate2 = weighing.weighingDate2;
    change.weight2 = weighing.weight2;
    change.netWeight = weighing.netWeight;
    change.refraction = weighing.refraction;
    change.refractedWeight = weighing.refractedWeight;
    change.movement = weighing.movement;
    change.origin = weighing.origin;
    change.representative = weighing.representative;
    change.transporter = weighing.transporter;
    change.container = weighing.container;
    change.licensePlate = weighing.licensePlate;
    change.documentReference = weighing.documentReference;
    change.farmerId = weighing.farmerId;
    change.userId = weighing.userId;
    change.productId = weighing.productId;
    change.productPrice = weighing.productPrice;
    change.status = WeighingStatuses::toText(weighing.status);
    change.cancellationReason = weighing.cancellationReason;
    return change;
}

// Builds the change for updateWeighing and completeWeighing. Without an id there is no row to aim
// at, so the call is refused before the database is reached.
WeighingsCompanion toUpdate(const WeighingEntity &weighing)
{
    if (!weighing.id) {
        throw LocalStorageException(QStringLiteral("Weighing ID is required for update"), 400);
    }
    WeighingsCompanion change = toChangeSet(weighing);
    change.id = *weighing.id;
    // Stamped from the clock at the time of the call; the updatedAt carried by the entity is not
    // used.
    change.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTime());
    return change;
}

// The journal's record of a weight: its source, and the frame of a scale weight or the reason of
// a manual one.
WeighingJournalNote journalNote(const QString &kind, const CapturedWeight &weight, const std::optional<qint64> &userId)
{
    WeighingJournalNote note{kind, weight.kilograms};
    note.userId = userId;
    if (weight.isManual()) {
        note.source = WeighingJournalNote::manual;
        note.reason = weight.reason;
    } else {
        note.source = WeighingJournalNote::scale;
        // A scale weight may come without a frame; note.frame then keeps its initial value instead
        // of being set to an empty one.
        if (!weight.frame.isEmpty()) {
            note.frame = weight.frame;
        }
    }
    return note;
}

} // namespace

// The database must not be null, since it is dereferenced here to build _readings. The parameter
// has already been moved from at that point, which is why _readings takes the member.
WeighingLocalDataSource::WeighingLocalDataSource(std::shared_ptr<AppDatabase> database) : _database(std::move(database)), _readings(*_database) {}

WeighingEntity WeighingLocalDataSource::_mapToEntity(const WeighingWithNames &row)
{
    const Weighing &w = row.weighing;
    // The values are matched to the entity's fields by position, so their order must follow its
    // declaration: two neighbours of the same type could be swapped without a compile error. The
    // names, the manual flags and the unit come from the joined row, the rest from the weighing
    // itself.
    return WeighingEntity{w.id,          w.remoteId,          w.weighingCode,    w.weighingDate1,  w.weight1,
                          w.weighingDate2, w.weight2,         w.netWeight,       w.refraction,     w.refractedWeight,
                          w.movement,    w.origin,            w.representative,  w.transporter,    w.container,
                          w.licensePlate, w.documentReference, w.farmerId,       row.farmerName,   w.userId,
                          row.userName,  w.productId,         row.productName,   w.productPrice,
                          WeighingStatuses::fromString(w.status), w.cancellationReason, w.syncStatus, w.createdAt,
                          w.updatedAt, row.weight1Manual, row.weight2Manual,
                          row.productUnit}; // amount payable
}

QCoro::Task<QList<WeighingEntity>> WeighingLocalDataSource::getAllWeighings()
{
    return guardStoreCall(
        [this]() -> QCoro::Task<QList<WeighingEntity>> { co_return toEntities(co_await _readings.getAllWeighingsWithNames()); });
}

QCoro::Task<QList<WeighingEntity>> WeighingLocalDataSource::getPendingWeighings()
{
    return guardStoreCall(
        [this]() -> QCoro::Task<QList<WeighingEntity>> { co_return toEntities(co_await _readings.getPendingWeighingsWithNames()); });
}

QCoro::Task<qint64> WeighingLocalDataSource::createWeighing(FirstWeighingRecord record)
{
    // The record is moved into the lambda because the parameter dies when this function returns,
    // while the task may still be running. The other methods capture their arguments by value for
    // the same reason.
    return guardStoreCall([this, record = std::move(record)]() -> QCoro::Task<qint64> {
        const WeighingsCompanion change = toChangeSet(record.weighing);
        // The journal names the user stored on the weighing, as the first weight has no separate
        // operator field in use here.
        const WeighingJournalNote note = journalNote(WeighingJournalNote::firstWeight, record.weight, record.weighing.userId);
        co_return co_await _database->insertWeighing(change, note);
    });
}

QCoro::Task<> WeighingLocalDataSource::updateWeighing(WeighingEntity weighing)
{
    // A plain update passes no journal note. A second weight has to go through completeWeighing to
    // be journalled.
    return guardStoreCall([this, weighing = std::move(weighing)]() -> QCoro::Task<> {
        const WeighingsCompanion change = toUpdate(weighing);
        co_await _database->updateWeighing(change);
    });
}

QCoro::Task<> WeighingLocalDataSource::completeWeighing(SecondWeighingRecord record)
{
    return guardStoreCall([this, record = std::move(record)]() -> QCoro::Task<> {
        const WeighingsCompanion change = toUpdate(record.weighing);
        // The user comes from the record, not from the weighing, so the second weight can be
        // journalled under someone other than the user saved in the row.
        const WeighingJournalNote note = journalNote(WeighingJournalNote::secondWeight, record.weight, record.userId);
        // The change and its note go down in one call. A false answer becomes a 409, so the caller
        // learns that the second weight was not accepted.
        if (!co_await _database->completeWeighing(change, note)) {
            throw LocalStorageException(QStringLiteral("Pesee deja terminee ou annulee"), 409);
        }
    });
}

QCoro::Task<QString> WeighingLocalDataSource::generateWeighingCode()
{
    return guardStoreCall([this]() -> QCoro::Task<QString> { co_return co_await _database->generateWeighingCode(); });
}

// Statistics

QCoro::Task<WeighingAggregates> WeighingLocalDataSource::getWeighingAggregates(WeighingAggregatesRequest request)
{
    return guardStoreCall([this, request = std::move(request)]() -> QCoro::Task<WeighingAggregates> {
        co_return co_await _readings.getWeighingAggregates(request);
    });
}

// The weighings list

namespace {

std::optional<QString> nameCriterion(const std::optional<QString> &name)
{
    // An empty name means no criterion, so clearing the field lists every name again. A name made
    // only of spaces is still passed on.
    return name && !name->isEmpty() ? name : std::nullopt;
}

std::optional<WeighingsListQuery::Statuses> statusesOf(const std::optional<WeighingStatus> &status)
{
    if (!status) {
        return std::nullopt;
    }
    switch (*status) {
    case WeighingStatus::completed: return WeighingsListQuery::Statuses::completed;
    case WeighingStatus::cancelled: return WeighingsListQuery::Statuses::cancelled;
    case WeighingStatus::inProgress: break;
    }
    // Reached through the break of inProgress, so a status that is set always yields a group; only
    // an absent one leaves the list unrestricted.
    return WeighingsListQuery::Statuses::inProgress;
}

// The filter as the table is asked: whole local days as Unix seconds (stored dates are whole
// seconds, so "at or before 23:59:59.000" is "at most that second"), names compared as the rules
// fold them.
WeighingsListQuery queryOf(const WeighingsFilter &filter)
{
    WeighingsListQuery query;
    if (filter.startDate) {
        query.fromSeconds = QDateTime(*filter.startDate, QTime(0, 0)).toSecsSinceEpoch();
    }
    if (filter.endDate) {
        // With the same day as start and end, the bounds run from 00:00:00 to 23:59:59, which is
        // 86399 seconds apart when the clocks do not change that day. Both bounds are included by
        // the query.
        query.toSeconds = QDateTime(*filter.endDate, QTime(23, 59, 59)).toSecsSinceEpoch();
    }
    query.farmerName = nameCriterion(filter.farmerName);
    query.productName = nameCriterion(filter.productName);
    query.statuses = statusesOf(filter.status);
    // Set even when no name is given; the list reading throws if it meets a name criterion without
    // a fold.
    query.foldName = &WeighingsFilterRules::foldName;
    return query;
}

} // namespace

QCoro::Task<QList<WeighingEntity>> WeighingLocalDataSource::getFilteredWeighings(WeighingsFilter filter)
{
    return guardStoreCall([this, filter]() -> QCoro::Task<QList<WeighingEntity>> {
        // The query is a local of the coroutine, so it stays alive while the reading is awaited.
        const WeighingsListQuery query = queryOf(filter);
        co_return toEntities(co_await _readings.getListedWeighingsWithNames(query));
    });
}

QCoro::Task<WeighingsListing> WeighingLocalDataSource::getWeighingsListing(WeighingsFilter filter)
{
    return guardStoreCall([this, filter]() -> QCoro::Task<WeighingsListing> {
        const WeighingsListQuery query = queryOf(filter);
        WeighingsListRows rows = co_await _readings.listWeighings(query);
        // Only ids and the total are returned, which keeps a long list light; getWeighingsByIds
        // can then load the entities that are needed.
        co_return WeighingsListing{std::move(rows.ids), rows.completedNetWeight};
    });
}

QCoro::Task<QList<WeighingEntity>> WeighingLocalDataSource::getWeighingsByIds(QList<qint64> ids)
{
    return guardStoreCall([this, ids = std::move(ids)]() -> QCoro::Task<QList<WeighingEntity>> {
        co_return toEntities(co_await _readings.getWeighingsWithNamesByIds(ids));
    });
}

QCoro::Task<WeighingsOverview> WeighingLocalDataSource::getWeighingsOverview()
{
    return guardStoreCall([this]() -> QCoro::Task<WeighingsOverview> {
        WeighingsOverviewRows rows = co_await _readings.getWeighingsOverview();
        co_return WeighingsOverview{rows.weighingCount, std::move(rows.farmerNames), std::move(rows.productNames)};
    });
}

// Home page's day summary

QCoro::Task<DaySummaryWeighings> WeighingLocalDataSource::getDaySummaryWeighings(QDateTime dayStart, int listedCount)
{
    return guardStoreCall([this, dayStart, listedCount]() -> QCoro::Task<DaySummaryWeighings> {
        const DaySummaryRows read = co_await _readings.getDaySummaryWeighingsWithNames(dayStart, listedCount);
        // The count is narrowed to int for the summary. It can exceed the number of pending
        // entities returned, because the rows hold only the first pending ones.
        co_return DaySummaryWeighings{toEntities(read.rows), int(read.pendingCount)};
    });
}

// The weighing journal

QCoro::Task<> WeighingLocalDataSource::voidWeighing(WeighingVoid request)
{
    return guardStoreCall([this, request = std::move(request)]() -> QCoro::Task<> {
        // Trimming serves the test alone: a reason of spaces is refused, but an accepted one is
        // passed on exactly as typed.
        if (request.reason.trimmed().isEmpty()) {
            throw LocalStorageException(QStringLiteral("Motif d'annulation requis"), 400);
        }
        // One false answer stands for both an already cancelled weighing and an unknown id, so the
        // message names the two cases.
        if (!co_await _database->voidWeighing(request.weighingId, request.reason, request.userId)) {
            throw LocalStorageException(QStringLiteral("Pesee deja annulee ou introuvable"), 409);
        }
    });
}

QCoro::Task<QString> WeighingLocalDataSource::getWeighingLastDigest(qint64 weighingId)
{
    return guardStoreCall([this, weighingId]() -> QCoro::Task<QString> {
        // An absent digest is turned into a 404, so callers never have to tell a missing digest
        // from an empty text.
        const std::optional<QString> digest = co_await _database->getWeighingLastDigest(weighingId);
        if (!digest) {
            throw LocalStorageException(QStringLiteral("Weighing not found in the journal"), 404);
        }
        co_return *digest;
    });
}
