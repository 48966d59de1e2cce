/*
 * Checks that creating, completing and voiding a weighing append matching journal events, and that
 * a refused or failed write leaves none. The first tests write through the repository or the
 * completion use case, then read the tables through the raw connection and let the verifier check
 * the file. The last two work below the repository: they compare the canonical text of rows and
 * events, and the digest made from it, with fixed values. Those values stand for journals already
 * on disk, so a change in the text format shows up here.
 */
#include "core/database/journal/canonical_text.h"
#include "core/database/journal/weighing_journal.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "database/database_fixture.h"
#include "features/integrity/data/weighing_journal_verifier.h"
#include "features/weighings/data/datasources/weighing_local_data_source.h"
#include "features/weighings/data/repositories/weighing_repository.h"
#include "features/weighings/domain/usecases/complete_weighing_use_case.h"

#include <QRegularExpression>

namespace {

// The journal through the weighings' repository, on a real file.
class JournalTest : public DatabaseFixture {
protected:
    // The fixture owns the database, so the shared pointer gets a deleter that does nothing; a
    // normal one would destroy it twice. The repository is built from shared, which must therefore
    // stay declared before it.
    JournalTest()
        : shared(std::shared_ptr<AppDatabase>(&database(), [](AppDatabase *) {})),
          repository(std::make_shared<WeighingLocalDataSource>(shared))
    {
    }

    qint64 firstWeighing(const QString &code, const CapturedWeight &weight, std::optional<qint64> userId = std::nullopt)
    {
        WeighingEntity weighing;
        weighing.weighingCode = code;
        weighing.weighingDate1 = QDateTime::currentDateTime();
        weighing.weight1 = weight.kilograms;
        weighing.userId = userId;
        const Result<qint64> id = QCoro::waitFor(repository.createWeighing(FirstWeighingRecord(weighing, weight)));
        EXPECT_FALSE(id.isFailure());
        return id.value();
    }

    // Reads the weighing back first, so the use case gets the row as it is stored now, and passes
    // on the row's own refraction unchanged.
    Result<Unit> complete(qint64 id, const CapturedWeight &weight, std::optional<qint64> userId)
    {
        const WeighingEntity stored = QCoro::waitFor(repository.getWeighingsByIds({id})).value().value(0);
        CompleteWeighingUseCase useCase(std::make_shared<WeighingRepository>(repository));
        return QCoro::waitFor(useCase.call({stored.refraction, stored, weight, userId}));
    }

    // Ordered by id, which is the order of writing. The tests compare whole rows, so their
    // expected lists follow this column order.
    std::vector<QVariantList> events()
    {
        return raw().rows("SELECT weighing_id, kind, weight, source, frame, reason, user_id FROM weighing_journal ORDER BY id");
    }

    std::shared_ptr<AppDatabase> shared;
    WeighingRepository repository;
};

TEST_F(JournalTest, everyWriteOfAWeighingAppendsItsEventWithSourceFrameReasonAndUser)
{
    // Holds a control character at the start and a line end, to show that the frame is journaled
    // unchanged. The hex escape ends before the S only because S is no hex digit; a letter from A
    // to F there would be swallowed by it.
    const QString frame = QStringLiteral("\x02ST,GS,+001250.5 kg\r\n");
    const qint64 scaleWeighed = firstWeighing("J-1", CapturedWeight::fromScale(1250.5, frame), 7);
    const qint64 typed = firstWeighing("J-2", CapturedWeight::manual(980.0, QStringLiteral("Balance en panne")), 8);
    // The bar in this reason is also the field separator of the canonical text, so the
    // verification at the end covers its escaping too.
    ASSERT_FALSE(complete(scaleWeighed, CapturedWeight::manual(410.5, QStringLiteral("Indicateur | hors service")), 8).isFailure());
    ASSERT_FALSE(QCoro::waitFor(repository.voidWeighing({typed, QStringLiteral("Erreur de producteur"), 8})).isFailure());

    const auto journal = events();
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0], (QVariantList{scaleWeighed, "first_weight", 1250.5, "scale", frame, QVariant(), 7}));
    EXPECT_EQ(journal[1], (QVariantList{typed, "first_weight", 980.0, "manual", QVariant(), "Balance en panne", 8}));
    EXPECT_EQ(journal[2], (QVariantList{scaleWeighed, "second_weight", 410.5, "manual", QVariant(), "Indicateur | hors service", 8}));
    // A void event has no weight, source or frame, only the reason and the user.
    EXPECT_EQ(journal[3], (QVariantList{typed, "void", QVariant(), QVariant(), QVariant(), "Erreur de producteur", 8}));

    // The manual marks read back with the rows.
    const QList<WeighingEntity> rows = QCoro::waitFor(repository.getAllWeighings()).value();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].weight1Manual);
    EXPECT_TRUE(rows[0].weight2Manual);
    EXPECT_TRUE(rows[1].weight1Manual);
    EXPECT_EQ(rows[1].status, WeighingStatus::cancelled);
    EXPECT_EQ(rows[1].cancellationReason, QStringLiteral("Erreur de producteur"));

    // The ticket's digest: the first 16 hexadecimal digits of the weighing's last event.
    const Result<QString> digest = QCoro::waitFor(repository.getWeighingLastDigest(typed));
    ASSERT_FALSE(digest.isFailure());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(digest.value()).hasMatch()) << digest.value().toStdString();
    // Event 4 is the void of J-2: the two first weights took ids 1 and 2, and the completion of
    // J-1 took 3.
    EXPECT_EQ(digest.value(), raw().scalar("SELECT substr(digest, 1, 16) FROM weighing_journal WHERE id = 4").toString());
    EXPECT_EQ(QCoro::waitFor(repository.getWeighingLastDigest(999)).failure()->statusCode(), 404);

    const JournalVerification verification = WeighingJournalVerifier::verifyFile(path());
    EXPECT_TRUE(verification.intact()) << verification.findings.value(0).detail.toStdString();
    EXPECT_EQ(verification.eventCount, 4);
}

TEST_F(JournalTest, aVoidedWeighingCanNeitherBeCompletedNorVoidedAgain)
{
    const qint64 id = firstWeighing("J-1", CapturedWeight::fromScale(1000.0, "1000.0kg"));
    // Fetched before the void, so this copy still says in progress. The use case is handed it
    // afterwards, and the refusal has to come from the state in the database, not from the entity.
    const WeighingEntity pending = QCoro::waitFor(repository.getPendingWeighings()).value().value(0);
    ASSERT_FALSE(QCoro::waitFor(repository.voidWeighing({id, QStringLiteral("Doublon"), 1})).isFailure());

    EXPECT_TRUE(QCoro::waitFor(repository.getPendingWeighings()).value().isEmpty());
    CompleteWeighingUseCase useCase(std::make_shared<WeighingRepository>(repository));
    const Result<Unit> completion = QCoro::waitFor(useCase.call({pending.refraction, pending, CapturedWeight(20.0), 1}));
    ASSERT_TRUE(completion.isFailure());
    EXPECT_EQ(completion.failure()->message(), QStringLiteral("Pesee deja terminee ou annulee"));
    const Result<Unit> again = QCoro::waitFor(repository.voidWeighing({id, QStringLiteral("Encore"), 1}));
    ASSERT_TRUE(again.isFailure());
    EXPECT_EQ(again.failure()->message(), QStringLiteral("Pesee deja annulee ou introuvable"));
    // The weighing is already cancelled here as well, yet the message is about the reason: a
    // reason made of blanks counts as missing, and that is what gets reported.
    const Result<Unit> withoutReason = QCoro::waitFor(repository.voidWeighing({id, QStringLiteral("   "), 1}));
    ASSERT_TRUE(withoutReason.isFailure());
    EXPECT_EQ(withoutReason.failure()->message(), QStringLiteral("Motif d'annulation requis"));

    // Only the first weight and the accepted void were journaled. The refused calls added no event
    // and did not replace the first reason.
    EXPECT_EQ(raw().scalar("SELECT COUNT(*) FROM weighing_journal").toInt(), 2);
    EXPECT_EQ(raw().scalar("SELECT cancellation_reason FROM weighings").toString(), "Doublon");
    EXPECT_TRUE(WeighingJournalVerifier::verifyFile(path()).intact());
}

TEST_F(JournalTest, aJournalWriteThatFailsLeavesNeitherTheRowNorTheEvent)
{
    const qint64 kept = firstWeighing("J-1", CapturedWeight(1000.0));
    // From here on an insert into the journal fails. RAISE(ABORT) undoes only the failing
    // statement and leaves the transaction open, so a weighing row already written beside it
    // disappears only if the caller rolls back. The trigger comes after the first weighing, which
    // needs its event.
    raw().execute("CREATE TRIGGER refuse BEFORE INSERT ON weighing_journal BEGIN SELECT RAISE(ABORT, 'journal plein'); END;");

    WeighingEntity weighing;
    weighing.weighingCode = QStringLiteral("J-2");
    weighing.weight1 = 2000.0;
    const Result<qint64> created = QCoro::waitFor(repository.createWeighing(weighing));
    ASSERT_TRUE(created.isFailure());
    EXPECT_EQ(created.failure()->message(), QStringLiteral("journal plein"));
    ASSERT_TRUE(complete(kept, CapturedWeight(20.0), 1).isFailure());
    ASSERT_TRUE(QCoro::waitFor(repository.voidWeighing({kept, QStringLiteral("Motif"), 1})).isFailure());

    EXPECT_EQ(raw().scalar("SELECT COUNT(*) FROM weighings").toInt(), 1);
    EXPECT_EQ(raw().scalar("SELECT status FROM weighings").toString(), "in_progress");
    // A NULL column reads as an empty string here, so this shows that the refused completion left
    // no second weight.
    EXPECT_EQ(raw().scalar("SELECT weight2 FROM weighings").toString(), QString());
    EXPECT_EQ(raw().scalar("SELECT COUNT(*) FROM weighing_journal").toInt(), 1);
    raw().execute("DROP TRIGGER refuse;");
    EXPECT_TRUE(WeighingJournalVerifier::verifyFile(path()).intact());
}

// Event 1000001 of a journal written before the replay was made faster: the row as SQLite stores
// it, the event and the previous digest still give the digest stored then.
TEST_F(JournalTest, anEventOfAnEarlierJournalStillGivesItsStoredDigest)
{
    ASSERT_FALSE(wait(database().open()).has_value());
    // Inserted with plain SQL so that the values are exactly the ones the stored digest was made
    // from. They agree with one another: 11663.259 - 1742 = 9921.259, and one percent less is
    // 9822.04641.
    raw().execute(QStringLiteral(
        "INSERT INTO weighings (id, remote_id, weighing_code, weighing_date1, weight1, weighing_date2, weight2, net_weight, "
        "refraction, refracted_weight, movement, origin, representative, transporter, container, license_plate, "
        "document_reference, farmer_id, user_id, product_id, product_price, status, cancellation_reason, sync_status, "
        "created_at, updated_at) VALUES (1, NULL, '20231217-0001', 1702801299, 11663.259, 1702803047, 1742, 9921.259, 1, "
        "9822.04641, 'Entrée', 'Vavoua', NULL, 'Transports Kone', 'Panier', '1370 I CI', NULL, 1594, 1, 23, 1239, "
        "'completed', NULL, 'pending', 1702801299, 1702803047);"));
    SqliteConnection connection;
    connection.openExistingForReading(path());
    const std::optional<std::string> row = WeighingJournal::rowTextOf(connection, 1);
    ASSERT_TRUE(row.has_value());
    // One field per column, in table order, with its class in front: i for an integer, r for a
    // real, t for text, and N alone for NULL. The weight 1742 was given as an integer but comes
    // out as r1742, because the column stores reals.
    EXPECT_EQ(*row, "w|i1|N|t20231217-0001|i1702801299|r11663.259|i1702803047|r1742|r9921.259|r1|r9822.04641|tEntrée|tVavoua|N|"
                    "tTransports Kone|tPanier|t1370 I CI|N|i1594|i1|i23|r1239|tcompleted|N|tpending|i1702801299|i1702803047");
    // The note sets only its kind, so its five other fields come out as N between the kind and the
    // time.
    const std::string event = WeighingJournal::eventText(1000001, 1, {WeighingJournalNote::opening}, 1765440001);
    EXPECT_EQ(event, "e|i1000001|i1|topening|N|N|N|N|N|i1765440001");
    const std::string previous = "996d753cb67f712ea7e25e0af9b1165c5294d2fe2e123a4abecdead3852a55b0";
    const std::string stored = "8ea3a0dd6a706019633ab166dbf1fd6bed3c4b6324cbf7b9ee63cee4a27d486a";
    EXPECT_EQ(WeighingJournal::digest(previous, event, *row), stored);
    EXPECT_TRUE(WeighingJournal::digestIs(stored, previous, event, *row));
    // A single added space must be enough to make the digest differ.
    EXPECT_FALSE(WeighingJournal::digestIs(stored, previous, event, *row + " "));
}

TEST(CanonicalTextTest, separatorsCannotBeForgedAndNullDiffersFromEmpty)
{
    const auto textOf = [](std::optional<QString> a, std::optional<QString> b) {
        return CanonicalText('x').optionalText(a).optionalText(b).take();
    };
    // Left unescaped, the bar in the first text would give x|ta|tb|N, which shows a field b that
    // was never passed.
    EXPECT_NE(textOf(QStringLiteral("a|tb"), std::nullopt), textOf(QStringLiteral("a"), QStringLiteral("b")));
    // An empty text is written as t with nothing after it and a missing one as N, so these give
    // x|t|N and x|N|t.
    EXPECT_NE(textOf(QString(), std::nullopt), textOf(std::nullopt, QString()));
    // The backslash is escaped too; otherwise one at the end of a text would seem to escape the
    // separator after it.
    EXPECT_NE(textOf(QStringLiteral("a\\"), QStringLiteral("b")), textOf(QStringLiteral("a"), QStringLiteral("\\b")));
    // Reals take their short form: 1250.0 loses its decimals, while negative zero keeps its sign.
    EXPECT_EQ(CanonicalText('x').real(0.1).real(1250.0).real(-0.0).str(), "x|r0.1|r1250|r-0");
    EXPECT_EQ(CanonicalText('x').integer(1765000000).null().str(), "x|i1765000000|N");
    const std::string fields = textOf(QStringLiteral("a|b\nc\\"), QString());
    // Written exactly so by every version: stored digests were made from these bytes.
    EXPECT_EQ(fields, "x|ta\\|b\\nc\\\\|t");
    EXPECT_EQ(CanonicalText('x').text("|plain|").text("\\").str(), "x|t\\|plain\\||t\\\\");
    // The split must pass over the escaped bar: it gives the leading x, the first text still
    // escaped, and the empty text. The readable form then undoes the escapes and adds quotes.
    const auto split = CanonicalText::split(fields);
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(CanonicalText::readable(split[1]), QStringLiteral("\"a|b\nc\\\""));
    EXPECT_EQ(CanonicalText::readable(split[2]), QStringLiteral("\"\""));
}

} // namespace
