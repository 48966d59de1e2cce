/*
 * Runs the command-line export as one chain of steps, each of which stops it through _fail with a
 * status and a message. The arguments become options, the database path is settled and checked,
 * the database is opened, the filtered weighings are read and then the file is written. The order
 * matters: what can be refused without the database is refused before it is opened, and the output
 * is written only once the whole list has been read.
 */
#include "features/statistics/presentation/command/weighings_export_command.h"

#include "core/database/app_database.h"
#include "core/platform/documents_directory.h"
#include "core/utils/base_repo_mixin.h"
#include "core/utils/clock.h"
#include "core/utils/database_write_guard.h"
#include "features/statistics/data/services/weighings_export_file.h"
#include "features/statistics/presentation/command/weighings_export_options.h"
#include "features/weighings/data/datasources/weighing_local_data_source.h"
#include "features/weighings/data/repositories/weighing_repository.h"

#include <QDir>
#include <QFileInfo>

WeighingsExportCommand::WeighingsExportCommand(std::shared_ptr<IDocumentsDirectory> documents, std::shared_ptr<Clock> clock, std::FILE *out,
                                               std::FILE *err)
    : _documents(std::move(documents)), _clock(std::move(clock)), _out(out), _err(err)
{
}

bool WeighingsExportCommand::isRequested(const QStringList &programArguments)
{
    // value(1) yields an empty string when the program has no argument, so a plain start gives
    // false instead of an out-of-range access.
    return programArguments.value(1) == QStringLiteral("export");
}

QCoro::Task<int> WeighingsExportCommand::run(QStringList arguments)
{
    // Awaiting inside the try brings exceptions thrown in _run here, even after it was suspended;
    // returning its task unawaited would let them escape. A handler cannot co_await, which works
    // here because _fail is an ordinary function.
    try {
        co_return co_await _run(std::move(arguments));
    } catch (...) {
        co_return _fail(failed, QStringLiteral("Export impossible: %1").arg(BaseRepoMixin::describe(std::current_exception())));
    }
}

QCoro::Task<int> WeighingsExportCommand::_run(QStringList arguments)
{
    const WeighingsExportOptions options = WeighingsExportOptions::parse(arguments);
    if (!options.error.isEmpty()) {
        co_return _fail(wrongUsage, options.error + QLatin1Char('\n') + WeighingsExportOptions::usage());
    }
    const QString databasePath = _databasePath(options.databasePath);
    if (databasePath.isEmpty()) {
        co_return _fail(failed, QStringLiteral("Dossier des documents introuvable: indiquez la base avec --database"));
    }
    // Opening creates a missing file: a wrong path must not leave an empty database behind.
    if (!QFileInfo(databasePath).isFile()) {
        co_return _fail(failed, QStringLiteral("Base de donnees introuvable: %1").arg(QDir::toNativeSeparators(databasePath)));
    }
    // A refusal is a text explaining why; an empty optional lets the export go on.
    if (const std::optional<QString> refusal = DatabaseWriteGuard::refusalFor(options.outputPath, databasePath)) {
        co_return _fail(failed, QStringLiteral("Export impossible: %1").arg(*refusal));
    }
    auto database = std::make_shared<AppDatabase>(databasePath);
    const std::optional<DatabaseOpenFailure> openFailure = co_await database->open();
    if (openFailure) {
        co_return _fail(failed, openFailure->message());
    }
    WeighingRepository repository(std::make_shared<WeighingLocalDataSource>(database));
    const Result<QList<WeighingEntity>> weighings = co_await repository.getFilteredWeighings(options.filter);
    if (const std::optional<Failure> failure = weighings.failure()) {
        co_return _fail(failed, QStringLiteral("Lecture des pesees impossible: %1").arg(failure->message()));
    }
    // The clock is read after the query, so the generation moment follows the reading.
    const std::optional<QString> writeFailure =
        WeighingsExportFile::write(options.format, options.outputPath, options.filter, weighings.value(), _clock->now(), databasePath);
    if (writeFailure) {
        co_return _fail(failed, QStringLiteral("Export impossible: %1").arg(*writeFailure));
    }
    // The count is filled in before the path, so a "%1" inside a file name is not taken for a
    // placeholder.
    std::fprintf(_out, "%s\n",
                 QStringLiteral("%1 pesee(s) exportee(s) dans %2").arg(weighings.value().size()).arg(QDir::toNativeSeparators(options.outputPath)).toUtf8().constData());
    co_return written;
}

int WeighingsExportCommand::_fail(int status, const QString &message) const
{
    std::fprintf(_err, "%s\n", message.toUtf8().constData());
    return status;
}

QString WeighingsExportCommand::_databasePath(const QString &chosen) const
{
    // A chosen path is returned as given. Otherwise an empty result means that no documents folder
    // is known, which _run reports.
    if (!chosen.isEmpty()) {
        return chosen;
    }
    const QString folder = _documents ? _documents->path() : QString();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("tarvelo.db"));
}
