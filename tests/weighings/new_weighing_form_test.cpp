/*
 * Drives the form for a first weighing as an operator would, with keys and mouse clicks, on a real
 * database file in a temporary directory and a simulated scale. Frames go from the indicator
 * server through the weight service and the weight cubit to the live panel, where a press captures
 * the value that the validate button then stores. The fixture fills the database before it opens
 * the form, and its helpers wait on visible results because searches, loads and readings come back
 * through the event loop. Saved rows are read back through a use case.
 */
#include "database/raw_database_file.h"
#include "core/common/app_notice.h"
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "support/eventually.h"
#include "support/file_size_limit.h"
#include "features/weighings/domain/usecases/get_all_weighings_use_case.h"
#include "features/weighings/presentation/live_weight_display.h"
#include "features/weighings/presentation/new_weighing_form.h"
#include "features/weighings/presentation/widgets/producer_search.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "scale_test_support.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int formTimeoutMs = 20000;
// Not the screen mode: no client display window is involved here.
const QString noOutput = QStringLiteral("none");

// Gives each test its own database file, scale and form, so no test depends on rows left by
// another. A fatal failure in SetUp skips the test body, but TearDown still runs.
class NewWeighingFormTest : public ::testing::Test {
protected:
    // The data must be in place before the form is built, because the form's choices are loaded
    // from the database and the last line waits for exactly one product and one container.
    void SetUp() override
    {
        sl.reset();
        sl.registerInstance<AppDatabase>(database);
        wiring::_initFarmersFeature();
        wiring::_initProductsFeature();
        wiring::_initWeighingContainersFeature();
        wiring::_initWeighingsFeature();
        aya = QCoro::waitFor(database->insertFarmer({.name = QStringLiteral("Kouassi Aya"), .phone = QStringLiteral("0700000001")}));
        eloise = QCoro::waitFor(database->insertFarmer({.name = QStringLiteral("Konan Éloïse « l'aînée »")}));
        // This name does not contain "ko", so a search for those letters must give two farmers out
        // of three.
        QCoro::waitFor(database->insertFarmer({.name = QStringLiteral("Yao Marc")}));
        // The form shows this price as 250, while the saved weighing must keep 250.4.
        mais = QCoro::waitFor(database->insertProduct({.name = QStringLiteral("Mais"), .unitPrice = 250.4, .unit = QStringLiteral("kg")}));
        QCoro::waitFor(database->insertWeighingContainer({.name = QStringLiteral("Sac"), .tareWeight = 0.55}));
        userId = QCoro::waitFor(database->insertUser({.username = QStringLiteral("operateur"), .passwordHash = QStringLiteral("h"),
                                                      .role = QStringLiteral("user")}));

        form = std::make_unique<NewWeighingForm>(
            NewWeighingForm::StateHolders{sl.get<GetProductsCubit>(), sl.get<GetWeighingContainersCubit>(), sl.get<CreateWeighingCubit>(),
                                          weight, sl.get<SearchFarmersUseCase>()},
            userId, NewWeighingForm::Actions{[this] { ++created; }, [this] { ++cancelled; }});
        form->resize(1200, 800);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_EVENTUALLY(combo("productChoice")->count() == 1 && combo("containerChoice")->count() == 1, formTimeoutMs);
    }
    // Takes things down from user to used: the form goes first, since it holds the cubit, then the
    // cubit is closed, the service stopped, and the locator lets go of its objects.
    void TearDown() override
    {
        form.reset();
        weight->close();
        QCoro::waitFor(service->stop());
        sl.reset();
    }

    // Finds a widget by object name at any depth below the form. It uses EXPECT because a fatal
    // gtest assertion cannot stand in a function that returns a value; a missing widget is
    // recorded as a failure and null is returned.
    template<typename Widget = QWidget>
    Widget *child(const char *name) const
    {
        auto *found = form->findChild<Widget *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox *combo(const char *name) const { return child<QComboBox>(name); }
    QPushButton *validate() const { return child<QPushButton>("validateWeighingButton"); }
    QLineEdit *searchInput() const { return child<QLineEdit>("producerSearchInput"); }
    ProducerSearch *search() const { return child<ProducerSearch>("ProducerSearch"); }
    LiveWeightDisplay *panel() const { return child<LiveWeightDisplay>("LiveWeightDisplay"); }
    QLineEdit *input(const char *name) const { return child<QWidget>(name)->findChild<QLineEdit *>(); }

    // Starts the reader on the indicator's port, then waits for both ends: the client has to be
    // connected and the service running before a frame is sent, or the frame would have no reader.
    void connectScale()
    {
        QCoro::waitFor(weight->startListening(activeSettings(indicator.portName(), noOutput)));
        ASSERT_TRUE(indicator.waitForClient());
        ASSERT_EVENTUALLY(service->isRunning(), formTimeoutMs);
    }
    // Sends one frame and waits until the panel shows it.
    void sendReading(const QByteArray &frame, const QString &shown)
    {
        // The wait compares text, so the expected value should differ from what the panel already
        // shows; otherwise it would pass before the new frame arrives.
        indicator.send(frame);
        ASSERT_EVENTUALLY_EQ(panel()->weightText(), shown, formTimeoutMs);
    }
    void capture() { QTest::mouseClick(child<QPushButton>("captureWeightButton"), Qt::LeftButton); }

    void typeSearch(const QString &text)
    {
        searchInput()->clear();
        QTest::keyClicks(searchInput(), text);
    }
    void chooseProducer(const QString &query, const QString &name)
    {
        QSignalSpy finished(search(), &ProducerSearch::searchFinished);
        typeSearch(query);
        // Both conditions are needed: typing "aya" passes through "ay", which is already long
        // enough to search, so a first finished signal may belong to the shorter text while the
        // search for the full one is still running.
        ASSERT_EVENTUALLY(!finished.isEmpty() && !search()->isSearching(), formTimeoutMs);
        for (auto *row : form->findChildren<QPushButton *>(QStringLiteral("producerResultRow"))) {
            if (row->isVisible() && row->findChild<QLabel *>(QStringLiteral("producerResultName"))->text() == name) {
                QTest::mouseClick(row, Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no row for " << name.toStdString();
    }

    // Everything a first weighing is made of, chosen on the form; the weight read is 81.72 kg.
    void fillForm()
    {
        chooseProducer(QStringLiteral("ko"), QStringLiteral("Konan Éloïse « l'aînée »"));
        combo("productChoice")->setCurrentIndex(0);
        combo("containerChoice")->setCurrentIndex(0);
        // Index 4 is "5.0 %" in the list 0, 1, 2, 3, 5, 10.
        combo("refractionChoice")->setCurrentIndex(4);
        // QTest types ASCII keys only: accented text goes in as an input method would put it.
        input("transporterInput")->insert(QStringLiteral("Transports Bédié"));
        QTest::keyClicks(input("licensePlateInput"), QStringLiteral("AB-123-CI"));
        // Three spaces are typed to show that the origin is stored as entered, neither trimmed nor
        // turned into no value.
        QTest::keyClicks(input("originInput"), QStringLiteral("   "));
        QTest::keyClicks(input("documentReferenceInput"), QStringLiteral("BL 42"));
        connectScale();
        sendReading("ST,GS,+0081.72kg\r\n", QStringLiteral("81.720"));
        capture();
        ASSERT_TRUE(validate()->isEnabled());
    }

    QList<WeighingEntity> stored() { return QCoro::waitFor(sl.get<GetAllWeighingsUseCase>()->call()).value(); }
    // Gives an empty text while no notice is shown, so it can be polled until one appears.
    QString noticeText() const
    {
        const AppNotice *notice = AppNotice::current(form.get());
        return notice ? notice->text() : QString();
    }

    // Declaration order matters: path is built from dir, database from path, and weight from
    // service. Destruction runs the other way, so the directory is removed after the members that
    // use it.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tarvelo.db"));
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(path);
    IndicatorServer indicator;
    std::shared_ptr<WeightStreamService> service = std::make_shared<WeightStreamService>();
    std::shared_ptr<WeightCubit> weight = std::make_shared<WeightCubit>(service, nullptr);
    std::unique_ptr<NewWeighingForm> form;
    qint64 aya = 0, eloise = 0, mais = 0, userId = 0;
    int created = 0, cancelled = 0;
};

TEST_F(NewWeighingFormTest, producerSearchStartsAtTwoCharactersAndAChoiceCanBeTakenBack)
{
    QSignalSpy finished(search(), &ProducerSearch::searchFinished);
    typeSearch(QStringLiteral("K"));
    EXPECT_FALSE(search()->isSearching());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(search()->results().isEmpty());
    EXPECT_FALSE(child<QScrollArea>("producerResults")->isVisible());

    QTest::keyClicks(searchInput(), QStringLiteral("o"));
    ASSERT_EVENTUALLY(!finished.isEmpty(), formTimeoutMs);
    // "Ko" matches Kouassi and Konan but not Yao Marc. The expected order is that of insertion,
    // since Konan would come before Kouassi by name.
    ASSERT_EQ(search()->results().size(), 2);
    EXPECT_EQ(search()->results().at(0).id, aya);
    EXPECT_EQ(search()->results().at(1).id, eloise);
    EXPECT_TRUE(child<QScrollArea>("producerResults")->isVisible());
    EXPECT_EQ(child<QScrollArea>("producerResults")->maximumHeight(), ProducerSearch::resultsMaximumHeight);
    // Only Aya was stored with a number, so the other row must have no phone label at all, not an
    // empty one.
    const auto phones = form->findChildren<QLabel *>(QStringLiteral("producerResultPhone"));
    ASSERT_EQ(phones.size(), 1);
    EXPECT_EQ(phones.at(0)->text(), QStringLiteral("0700000001"));

    // Back under two characters: the list goes.
    QTest::keyClick(searchInput(), Qt::Key_Backspace);
    EXPECT_TRUE(search()->results().isEmpty());
    EXPECT_FALSE(child<QScrollArea>("producerResults")->isVisible());

    // The query matches the second word of the name, so the search is not tied to its beginning.
    chooseProducer(QStringLiteral("aya"), QStringLiteral("Kouassi Aya"));
    ASSERT_TRUE(search()->selectedProducer().has_value());
    EXPECT_EQ(search()->selectedProducer()->id, aya);
    EXPECT_EQ(child<QLabel>("selectedProducerName")->text(), QStringLiteral("Kouassi Aya"));
    EXPECT_FALSE(searchInput()->isVisible());
    EXPECT_TRUE(searchInput()->text().isEmpty());
    EXPECT_FALSE(child<QScrollArea>("producerResults")->isVisible());

    QTest::mouseClick(child<QToolButton>("clearProducerButton"), Qt::LeftButton);
    EXPECT_FALSE(search()->selectedProducer().has_value());
    EXPECT_TRUE(searchInput()->isVisible());
    EXPECT_TRUE(searchInput()->text().isEmpty());
}

TEST_F(NewWeighingFormTest, anAnswerToAnEarlierTextIsNotShown)
{
    QSignalSpy finished(search(), &ProducerSearch::searchFinished);
    // Another program holds the file while the text changes, so the answer for "Ko" surely comes
    // after "K" (an answer ready before the search awaits it is taken at once, without a turn of
    // the event loop).
    RawDatabaseFile otherProgram(path);
    otherProgram.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    QTest::keyClicks(searchInput(), QStringLiteral("Ko"));
    QTest::keyClick(searchInput(), Qt::Key_Backspace);
    // Released only after Backspace, so the answer for "Ko" meets a text of one character.
    otherProgram.execute(QStringLiteral("COMMIT"));
    // The database answers in turn: once a later read is back, the search for "Ko" is over too.
    QCoro::waitFor(database->getAllFarmers());
    // Handles events still queued, so a late answer would have had its chance to show before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(searchInput()->text(), QStringLiteral("K"));
    EXPECT_TRUE(search()->results().isEmpty());
    EXPECT_FALSE(search()->isSearching());
    EXPECT_FALSE(child<QScrollArea>("producerResults")->isVisible());
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(NewWeighingFormTest, listsProductsAndContainersWithTheirPriceAndTare)
{
    // Labels round: 250.4 becomes 250 and a tare of 0.55 becomes 0.6.
    EXPECT_EQ(combo("productChoice")->itemText(0), QStringLiteral("Mais - 250 FCFA/kg"));
    EXPECT_EQ(combo("containerChoice")->itemText(0), QStringLiteral("Sac (Tare: 0.6 kg)"));
    EXPECT_EQ(combo("productChoice")->currentIndex(), -1);
    QStringList refractions;
    for (int index = 0; index < combo("refractionChoice")->count(); ++index) {
        refractions << combo("refractionChoice")->itemText(index);
    }
    EXPECT_EQ(refractions, QStringList({"0.0 %", "1.0 %", "2.0 %", "3.0 %", "5.0 %", "10.0 %"}));
    // Without a unit price the entry shows a dash in its place, hence the two dashes in a row.
    EXPECT_EQ(NewWeighingForm::productEntry({.name = QStringLiteral("Cacao"), .unit = QStringLiteral("sac")}),
              QStringLiteral("Cacao - - FCFA/sac"));
}

TEST_F(NewWeighingFormTest, validerWaitsForACapturedLiveWeightAndAConnectedScale)
{
    const auto *hint = child<QLabel>("validateHint");
    EXPECT_FALSE(validate()->isEnabled());
    EXPECT_EQ(hint->text(), QStringLiteral("Capturez le poids avant de valider"));
    // No scale yet: a press on capture gives nothing.
    capture();
    EXPECT_FALSE(form->capturedWeight().has_value());
    EXPECT_FALSE(validate()->isEnabled());

    connectScale();
    sendReading("ST,GS,+0012.50kg\r\n", QStringLiteral("12.500"));
    EXPECT_FALSE(validate()->isEnabled());
    capture();
    // Comparing the optional with a number also fails when it is empty.
    EXPECT_EQ(form->capturedWeight(), 12.5);
    EXPECT_TRUE(validate()->isEnabled());
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(child<QPushButton>("captureWeightButton")->isVisible());
    EXPECT_TRUE(child<QPushButton>("retakeWeightButton")->isVisible());

    // The panel keeps the captured weight while the scale moves on.
    indicator.send("ST,GS,+0020.00kg\r\n");
    // The capture leaves the cubit in its captured state, so being back in WeightReceived proves
    // that the 20.00 frame got through before the panel is checked.
    ASSERT_EVENTUALLY(weight->is<WeightReceived>(), formTimeoutMs);
    EXPECT_EQ(panel()->weightText(), QStringLiteral("12.500"));

    indicator.dropClient();
    ASSERT_EVENTUALLY(!weight->is<WeightReceived>(), formTimeoutMs);
    EXPECT_FALSE(validate()->isEnabled());
    EXPECT_EQ(hint->text(), QStringLiteral("Balance non connectee"));
    QTest::mouseClick(validate(), Qt::LeftButton);
    EXPECT_TRUE(stored().isEmpty());
}

// The reader may stop (a log-out, new port settings) between the capture and the next reading: the
// captured weight stays on the panel, but nothing can be stored until the scale is back.
TEST_F(NewWeighingFormTest, theScaleStoppingRightAfterACaptureDisablesValider)
{
    connectScale();
    sendReading("ST,GS,+0012.50kg\r\n", QStringLiteral("12.500"));
    capture();
    ASSERT_TRUE(weight->is<WeightCaptured>());
    ASSERT_TRUE(validate()->isEnabled());

    QCoro::waitFor(service->stop());
    // No eventual wait here: the form has to be up to date by the time stop() has finished.
    EXPECT_FALSE(validate()->isEnabled());
    EXPECT_EQ(child<QLabel>("validateHint")->text(), QStringLiteral("Balance non connectee"));
    EXPECT_EQ(panel()->weightText(), QStringLiteral("12.500"));
    QTest::mouseClick(validate(), Qt::LeftButton);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(NewWeighingFormTest, aCapturedWeightIsConvertedToKilograms)
{
    connectScale();
    struct Case {
        QByteArray frame;
        QString shown;
        double kilograms;
    };
    // The panel shows three decimals: 5 lb is 2.26796185 kg and appears as 2.268, and 16 oz is
    // 0.45359237 kg and appears as 0.454. Neighbouring cases show different texts, so a wait
    // cannot succeed on the previous reading.
    for (const Case &reading : {Case{"ST 5 lb\r\n", "2.268", 5 * 0.45359237}, Case{"ST 81720 g\r\n", "81.720", 81.72},
                                Case{"ST 16 oz\r\n", "0.454", 16 * 0.028349523125}, Case{"ST 12.5 kg\r\n", "12.500", 12.5},
                                Case{"ST 7.25\r\n", "7.250", 7.25}}) {
        SCOPED_TRACE(reading.frame.toStdString());
        sendReading(reading.frame, reading.shown);
        EXPECT_EQ(child<QLabel>("liveWeightUnit")->text(), QStringLiteral("KG"));
        capture();
        ASSERT_TRUE(form->capturedWeight().has_value());
        // The captured value keeps its precision and is not read back from the rounded text on the
        // panel.
        EXPECT_DOUBLE_EQ(*form->capturedWeight(), reading.kilograms);
        EXPECT_EQ(panel()->weightText(), reading.shown);
        // "Reprendre" brings the capture button back and the panel follows the scale again.
        QTest::mouseClick(child<QPushButton>("retakeWeightButton"), Qt::LeftButton);
        EXPECT_FALSE(form->capturedWeight().has_value());
        EXPECT_TRUE(child<QPushButton>("captureWeightButton")->isVisible());
        EXPECT_FALSE(validate()->isEnabled());
    }
}

TEST_F(NewWeighingFormTest, validerStoresTheFirstWeighingWithEveryChoice)
{
    fillForm();
    QTest::mouseClick(validate(), Qt::LeftButton);
    ASSERT_EVENTUALLY(created == 1, formTimeoutMs);
    // The code is the day plus a four-digit number; in a new database the first one is 0001, for
    // example 20261215-0001.
    const QString code = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-0001");
    EXPECT_EQ(noticeText(), QStringLiteral("Pesee ") + code + QStringLiteral(" enregistree avec succes"));
    EXPECT_EQ(AppNotice::current(form.get())->kind(), AppNotice::Kind::Success);

    const QList<WeighingEntity> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    const WeighingEntity &row = rows.at(0);
    EXPECT_EQ(row.weighingCode, code);
    EXPECT_EQ(row.weight1, 81.72);
    EXPECT_EQ(row.refraction, 5.0);
    EXPECT_EQ(row.farmerId, eloise);
    EXPECT_EQ(row.farmerName, QStringLiteral("Konan Éloïse « l'aînée »"));
    EXPECT_EQ(row.productId, mais);
    EXPECT_EQ(row.productPrice, 250.4);
    EXPECT_EQ(row.container, QStringLiteral("Sac"));
    EXPECT_EQ(row.userId, userId);
    EXPECT_EQ(row.userName, QStringLiteral("operateur"));
    EXPECT_EQ(row.transporter, QStringLiteral("Transports Bédié"));
    EXPECT_EQ(row.licensePlate, QStringLiteral("AB-123-CI"));
    EXPECT_EQ(row.origin, QStringLiteral("   "));
    // A field left untouched is stored as no value, unlike the origin, whose spaces are kept.
    EXPECT_EQ(row.representative, std::nullopt);
    EXPECT_EQ(row.documentReference, QStringLiteral("BL 42"));
    EXPECT_EQ(row.movement, QStringLiteral("Entree"));
    EXPECT_EQ(row.status, WeighingStatus::inProgress);
    EXPECT_EQ(row.weight2, std::nullopt);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(NewWeighingFormTest, aRefusedWriteShowsTheErrorAndKeepsWhatWasEntered)
{
    RawDatabaseFile raw(path);
    // The trigger aborts inserts into weighings and nothing else, so the form loads and searches
    // as usual up to the save.
    raw.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON weighings BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"));
    fillForm();
    QTest::mouseClick(validate(), Qt::LeftButton);
    ASSERT_EVENTUALLY(noticeText().startsWith(QStringLiteral("Erreur: ")), formTimeoutMs);
    EXPECT_GT(noticeText().size(), QStringLiteral("Erreur: ").size());
    EXPECT_EQ(AppNotice::current(form.get())->kind(), AppNotice::Kind::Error);
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(stored().isEmpty());

    // From here on the form is compared with what fillForm() entered; a failed save must not clear
    // or reset it.
    EXPECT_EQ(search()->selectedProducer()->id, eloise);
    EXPECT_EQ(combo("productChoice")->currentIndex(), 0);
    EXPECT_EQ(combo("containerChoice")->currentIndex(), 0);
    EXPECT_EQ(combo("refractionChoice")->currentIndex(), 4);
    EXPECT_EQ(input("transporterInput")->text(), QStringLiteral("Transports Bédié"));
    EXPECT_EQ(input("originInput")->text(), QStringLiteral("   "));
    EXPECT_EQ(form->capturedWeight(), 81.72);
    ASSERT_TRUE(validate()->isEnabled());

    raw.execute(QStringLiteral("DROP TRIGGER refuse;"));
    QTest::mouseClick(validate(), Qt::LeftButton);
    ASSERT_EVENTUALLY(created == 1, formTimeoutMs);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().at(0).farmerId, eloise);
}

TEST_F(NewWeighingFormTest, aFullDiskRefusesTheSaveAndLeavesNothingHalfWritten)
{
    fillForm();
    const QString before = RawDatabaseFile(path).dump();
    {
        // The limit lasts for this block. The wait for the error is inside it, so the write fails
        // while the limit still holds, and the retry below runs without it.
        FileSizeLimit fullDisk(1024);
        QTest::mouseClick(validate(), Qt::LeftButton);
        ASSERT_EVENTUALLY(noticeText().startsWith(QStringLiteral("Erreur: ")), formTimeoutMs);
    }
    EXPECT_EQ(created, 0);
    // Comparing full dumps also catches traces outside the weighings table, which a row count
    // would miss.
    EXPECT_EQ(RawDatabaseFile(path).dump(), before);
    EXPECT_EQ(form->capturedWeight(), 81.72);
    EXPECT_EQ(input("licensePlateInput")->text(), QStringLiteral("AB-123-CI"));

    QTest::mouseClick(validate(), Qt::LeftButton);
    ASSERT_EVENTUALLY(created == 1, formTimeoutMs);
    EXPECT_EQ(stored().size(), 1);
}

// Cancel reports once through its callback and leaves the database without a weighing.
TEST_F(NewWeighingFormTest, annulerStoresNothing)
{
    QTest::mouseClick(child<QPushButton>("cancelWeighingButton"), Qt::LeftButton);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace
