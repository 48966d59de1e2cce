/*
 * Runs the weighing page inside the complete main window, with a logged-in user, a database and a
 * simulated scale process. The first tests take a lorry from its first weight to the completed
 * record and check that the page returns to its list; the later ones cover typed weights and
 * voided weighings, which depend on the user's role and leave entries in a journal. The scale's
 * port is stored before log-in, since the reader starts then. The page replaces its body when the
 * mode changes, so tests ask for body() again and wait for a list to load.
 */
#include "core/common/app_notice.h"
#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/pesee/presentation/pesee_screen.h"
#include "features/weighings/domain/usecases/get_all_weighings_use_case.h"
#include "features/weighings/presentation/live_weight_display.h"
#include "features/weighings/presentation/pending_weighings_list.h"
#include "features/weighings/presentation/pending_weighings_table_model.h"
#include "features/weighings/presentation/second_weighing_form.h"
#include "features/weighings/presentation/widgets/net_weight_preview.h"
#include "features/weighings/presentation/widgets/producer_search.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
// The weighing journal
#include "database/raw_database_file.h"
#include "features/weighings/presentation/widgets/manual_weight_dialog.h"
#include "features/weighings/presentation/widgets/void_reason_dialog.h"
#include "main_screen_fixture.h"
#include "scale_test_support.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The whole main window, an operator logged in, and the scale simulator read over the network:
// the page behind "Effectuer pesée" as a station uses it.
class PeseeScreenTest : public MainScreenFixture {
protected:
    // Users and master data are inserted before the main window opens; the test then starts from
    // the login view.
    void SetUp() override
    {
        MainScreenFixture::SetUp();
        addUser(QStringLiteral("operateur"), QStringLiteral("operator"));
        operatorId = QCoro::waitFor(database()->getUserByUsername(QStringLiteral("operateur")))->id;
        // Both farmers begin with "Ko", so the search in the first test has to offer two rows and
        // the test must pick the right one.
        QCoro::waitFor(database()->insertFarmer({.name = QStringLiteral("Kouassi Aya")}));
        eloise = QCoro::waitFor(database()->insertFarmer({.name = QStringLiteral("Konan Éloïse « l'aînée »")}));
        QCoro::waitFor(database()->insertProduct({.name = QStringLiteral("Cacao"), .unitPrice = 1000.0, .unit = QStringLiteral("kg")}));
        QCoro::waitFor(database()->insertWeighingContainer({.name = QStringLiteral("Sac"), .tareWeight = 0.5}));
        openMainScreen();
        ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    }

    // Logs in with the scale simulator showing `kilograms`; the reader follows it at log-in.
    void logInOnScale(ScaleSimProcess &scale, const char *kilograms)
    {
        // The simulator starts first because its port name is needed for the settings, and the
        // settings are saved before log-in because that is when the reader picks them up.
        const QString port = scale.start(simOptions({"--mode", "constant", "--weight", kilograms, "--rate", "20"}));
        ASSERT_FALSE(port.isEmpty());
        SerialPortSettingsCompanion settings;
        settings.portName = port;
        settings.isActive = true;
        settings.outputType = QStringLiteral("none");
        QCoro::waitFor(database()->updateSerialPortSettings(settings));
        logIn(QStringLiteral("operateur"));
        ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::mainLayout, timeout);
        // Reaching the main layout does not mean that a weight has arrived; callers rely on a live
        // reading.
        ASSERT_EVENTUALLY(sl.get<WeightCubit>()->is<WeightReceived>(), timeout);
    }

    // Opens the page from the menu and returns null when the current page is something else, which
    // callers check before use. A weighing list still loading is waited for here.
    PeseeScreen *openPesee()
    {
        choose(QStringLiteral("Effectuer pesée"));
        auto *pesee = qobject_cast<PeseeScreen *>(page());
        if (pesee) {
            waitForPendingList(pesee);
        }
        return pesee;
    }

    // The cast checks that the page is in list mode, since the body is another widget while a form
    // is open.
    void waitForPendingList(PeseeScreen *pesee)
    {
        auto *list = qobject_cast<PendingWeighingsList *>(pesee->body());
        ASSERT_NE(list, nullptr);
        ASSERT_EVENTUALLY(list->getPendingWeighingsCubit()->is<GetPendingWeighingsSuccess>(), timeout);
    }

    // Looks below the given parent, so the same helper serves the page, its current body or a
    // dialog.
    template<typename T>
    T *child(QWidget *parent, const char *name) const
    {
        T *found = parent->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString title(PeseeScreen *pesee) const { return child<QLabel>(pesee, "peseeTitle")->text(); }
    void click(QWidget *parent, const char *name) { QTest::mouseClick(child<QAbstractButton>(parent, name), Qt::LeftButton); }

    // Waits until the panel of the form shows the simulator's weight, then captures it.
    void captureShown(QWidget *form, const QString &shown)
    {
        auto *panel = child<LiveWeightDisplay>(form, "LiveWeightDisplay");
        ASSERT_EVENTUALLY_EQ(panel->weightText(), shown, timeout);
        click(form, "captureWeightButton");
    }

    // Finds the row by its code and not by position, so tests need no knowledge of the sort order.
    // The button lives in the widget set on the actions cell; the return keeps FAIL for a code
    // that is not listed.
    void chooseSecondWeighing(PeseeScreen *pesee, const QString &code)
    {
        auto *table = child<QTableView>(pesee->body(), "pendingWeighingsTable");
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            if (table->model()->index(row, PendingWeighingsTableModel::CodeColumn).data().toString() == code) {
                QWidget *actions = table->indexWidget(table->model()->index(row, PendingWeighingsTableModel::ActionsColumn));
                QTest::mouseClick(actions->findChild<QAbstractButton *>(QStringLiteral("secondWeighingButton")), Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no pending row " << code.toStdString();
    }

    QString noticeText() const
    {
        const AppNotice *notice = AppNotice::current(screen.get());
        return notice ? notice->text() : QString();
    }

    qint64 operatorId = 0;
    qint64 eloise = 0;
};

TEST_F(PeseeScreenTest, anArrivalIsWeighedTwiceFromTheMenuAndStoredExactly)
{
    ScaleSimProcess loadedTruck;
    // A fatal assertion in a helper ends only that helper; this wrapper makes it end the test too,
    // so later steps do not run on a half-prepared page.
    ASSERT_NO_FATAL_FAILURE(logInOnScale(loadedTruck, "1250.5"));
    PeseeScreen *pesee = openPesee();
    ASSERT_NE(pesee, nullptr);
    EXPECT_EQ(title(pesee), QStringLiteral("Pesees"));
    EXPECT_EQ(child<QLabel>(pesee, "pendingWeighingsEmptyText")->text(), QStringLiteral("Aucune pesee en attente"));
    EXPECT_FALSE(child<QWidget>(pesee, "peseeBackButton")->isVisible());

    // First weighing.
    click(pesee, "newWeighingButton");
    EXPECT_EQ(pesee->mode(), WeighingViewMode::newWeighing);
    EXPECT_EQ(title(pesee), QStringLiteral("Nouvelle pesee - 1ere pesee"));
    EXPECT_TRUE(child<QWidget>(pesee, "peseeBackButton")->isVisible());
    EXPECT_FALSE(child<QWidget>(pesee, "newWeighingButton")->isVisible());
    QWidget *form = pesee->body();
    ASSERT_EQ(form->objectName(), QStringLiteral("new_weighing"));
    EXPECT_FALSE(child<QPushButton>(form, "validateWeighingButton")->isEnabled());

    auto *search = child<ProducerSearch>(form, "ProducerSearch");
    auto *searchInput = child<QLineEdit>(form, "producerSearchInput");
    QSignalSpy searched(search, &ProducerSearch::searchFinished);
    QTest::keyClicks(searchInput, QStringLiteral("K"));
    EXPECT_FALSE(search->isSearching());
    EXPECT_TRUE(search->results().isEmpty());
    QTest::keyClicks(searchInput, QStringLiteral("o"));
    ASSERT_EVENTUALLY(!searched.isEmpty() && !search->isSearching(), timeout);
    ASSERT_EQ(search->results().size(), 2);
    for (auto *row : form->findChildren<QPushButton *>(QStringLiteral("producerResultRow"))) {
        if (row->isVisible() && row->findChild<QLabel *>(QStringLiteral("producerResultName"))->text().startsWith(QStringLiteral("Konan"))) {
            QTest::mouseClick(row, Qt::LeftButton);
            break;
        }
    }
    ASSERT_TRUE(search->selectedProducer().has_value());
    EXPECT_EQ(child<QLabel>(form, "selectedProducerName")->text(), QStringLiteral("Konan Éloïse « l'aînée »"));
    EXPECT_FALSE(child<QWidget>(form, "producerResults")->isVisible());

    // The products and containers arrive from the database after the form is shown; a choice made
    // before would be cleared by their arrival.
    auto *productChoice = child<QComboBox>(form, "productChoice");
    auto *containerChoice = child<QComboBox>(form, "containerChoice");
    ASSERT_EVENTUALLY(productChoice->count() == 1 && containerChoice->count() == 1, timeout);
    productChoice->setCurrentIndex(0);
    containerChoice->setCurrentIndex(0);
    // Index 4 gives the 5.0 % refraction that the later amounts are worked out with.
    child<QComboBox>(form, "refractionChoice")->setCurrentIndex(4);
    QTest::keyClicks(child<QWidget>(form, "licensePlateInput")->findChild<QLineEdit *>(), QStringLiteral("AB-123-CI"));
    QTest::keyClicks(child<QWidget>(form, "originInput")->findChild<QLineEdit *>(), QStringLiteral("   "));
    // One second early as a lower bound, so a stored time cut to whole seconds still passes.
    const QDateTime firstWeighed = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_NO_FATAL_FAILURE(captureShown(form, QStringLiteral("1250.500")));
    ASSERT_TRUE(child<QPushButton>(form, "validateWeighingButton")->isEnabled());
    click(form, "validateWeighingButton");

    const QString code = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-0001");
    // The save runs asynchronously; the return to list mode is the sign that it succeeded.
    ASSERT_EVENTUALLY_EQ(pesee->mode(), WeighingViewMode::list, timeout);
    EXPECT_EQ(noticeText(), QStringLiteral("Pesee ") + code + QStringLiteral(" enregistree avec succes"));
    EXPECT_EQ(title(pesee), QStringLiteral("Pesees"));
    ASSERT_NO_FATAL_FAILURE(waitForPendingList(pesee));
    EXPECT_EQ(child<QLabel>(pesee, "pendingWeighingsCount")->text(), QStringLiteral("Pesees en attente (1)"));

    // The second weight comes later, in another session, with the lorry empty; another weighing
    // waits beside it.
    QCoro::waitFor(sl.get<AuthCubit>()->logout());
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    // The first simulator ends here, so the second log-in reads the new one, whose port
    // logInOnScale() stores.
    loadedTruck.stopAndWait();
    // Written straight to the database with a first weight alone, so it waits in the list beside
    // the weighing made on the page.
    WeighingsCompanion other;
    other.weighingCode = QStringLiteral("AUTRE-1");
    other.weight1 = 900.0;
    other.weighingDate1 = QDateTime::currentDateTime();
    QCoro::waitFor(database()->insertWeighing(other));
    ScaleSimProcess emptyTruck;
    ASSERT_NO_FATAL_FAILURE(logInOnScale(emptyTruck, "410.5"));
    // The page is opened afresh after the log-out, so the old pointer must not be used again.
    pesee = openPesee();
    ASSERT_NE(pesee, nullptr);
    EXPECT_EQ(child<QLabel>(pesee, "pendingWeighingsCount")->text(), QStringLiteral("Pesees en attente (2)"));

    // A form opened, captured and left keeps nothing for the next weighing.
    ASSERT_NO_FATAL_FAILURE(chooseSecondWeighing(pesee, QStringLiteral("AUTRE-1")));
    EXPECT_EQ(title(pesee), QStringLiteral("2eme pesee - AUTRE-1"));
    ASSERT_NO_FATAL_FAILURE(captureShown(pesee->body(), QStringLiteral("410.500")));
    // Without this check the later test for an empty capture would prove nothing.
    ASSERT_TRUE(qobject_cast<SecondWeighingForm *>(pesee->body())->capturedWeight().has_value());
    click(pesee, "peseeBackButton");
    ASSERT_NO_FATAL_FAILURE(waitForPendingList(pesee));
    ASSERT_NO_FATAL_FAILURE(chooseSecondWeighing(pesee, code));
    auto *second = qobject_cast<SecondWeighingForm *>(pesee->body());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(title(pesee), QStringLiteral("2eme pesee - ") + code);
    // The object name carries the row id, so two second forms are told apart.
    EXPECT_EQ(second->objectName(), QStringLiteral("second_weighing_%1").arg(*second->weighing().id));
    EXPECT_FALSE(second->capturedWeight().has_value());
    EXPECT_FALSE(child<QPushButton>(second, "completeWeighingButton")->isEnabled());
    EXPECT_EQ(child<NetWeightPreview>(second, "netWeightPreview")->netWeightText(), QStringLiteral("-"));

    ASSERT_NO_FATAL_FAILURE(captureShown(second, QStringLiteral("410.500")));
    // 1250.5 - 410.5 = 840.0. The 0.5 kg tare of the chosen container is not taken off.
    EXPECT_EQ(child<NetWeightPreview>(second, "netWeightPreview")->netWeightText(), QStringLiteral("840.000 kg"));
    // 840 less 5 % is 840 x 0.95 = 798.
    EXPECT_EQ(child<NetWeightPreview>(second, "netWeightPreview")->refractionText(),
              QStringLiteral("Apres refraction (5.0%): 798.000 kg"));
    ASSERT_TRUE(child<QPushButton>(second, "completeWeighingButton")->isEnabled());
    click(second, "completeWeighingButton");
    ASSERT_EVENTUALLY_EQ(pesee->mode(), WeighingViewMode::list, timeout);
    // The amount comes from the refracted weight and not from the net one: 798 x 1000 = 798 000.
    EXPECT_EQ(noticeText(), QStringLiteral("Pesee terminee - Poids net: 840.0 kg - Montant: 798 000 FCFA"));
    // The notice offers the ticket of the weighing just completed.
    QStringList offered;
    for (const QPushButton *action : AppNotice::current(screen.get())->findChildren<QPushButton *>(QStringLiteral("noticeAction"))) {
        offered << action->text();
    }
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Imprimer le ticket"), QStringLiteral("Enregistrer en PDF")}));
    ASSERT_NO_FATAL_FAILURE(waitForPendingList(pesee));
    EXPECT_EQ(child<QLabel>(pesee, "pendingWeighingsCount")->text(), QStringLiteral("Pesees en attente (1)"));

    const QList<WeighingEntity> rows = QCoro::waitFor(sl.get<GetAllWeighingsUseCase>()->call()).value();
    ASSERT_EQ(rows.size(), 2);
    // The other weighing was inserted later and is expected second.
    const WeighingEntity &row = rows.at(0);
    EXPECT_EQ(row.weighingCode, code);
    EXPECT_EQ(row.weight1, 1250.5);
    EXPECT_EQ(row.weight2, 410.5);
    EXPECT_EQ(row.netWeight, 840.0);
    EXPECT_EQ(row.refraction, 5.0);
    EXPECT_EQ(row.refractedWeight, 798.0);
    EXPECT_EQ(row.status, WeighingStatus::completed);
    EXPECT_EQ(row.farmerId, eloise);
    EXPECT_EQ(row.farmerName, QStringLiteral("Konan Éloïse « l'aînée »"));
    EXPECT_EQ(row.productName, QStringLiteral("Cacao"));
    EXPECT_EQ(row.productPrice, 1000.0);
    EXPECT_EQ(row.container, QStringLiteral("Sac"));
    EXPECT_EQ(row.licensePlate, QStringLiteral("AB-123-CI"));
    EXPECT_EQ(row.origin, QStringLiteral("   "));
    EXPECT_EQ(row.userId, operatorId);
    // Both dates must be present before they are dereferenced; the checks then hold them in order:
    // start of capture, first weight, second weight, now.
    ASSERT_TRUE(row.weighingDate1 && row.weighingDate2);
    EXPECT_GE(*row.weighingDate1, firstWeighed);
    EXPECT_LE(*row.weighingDate1, *row.weighingDate2);
    EXPECT_LE(*row.weighingDate2, QDateTime::currentDateTime());
}

// The menu entry opens on the list each time, whatever mode the page was left in; a change of body
// fades the old one out over 200 ms, and the page may go while it fades.
TEST_F(PeseeScreenTest, theListComesBackAtEachOpeningAndAFadingBodyMayBeLeft)
{
    ScaleSimProcess scale;
    ASSERT_NO_FATAL_FAILURE(logInOnScale(scale, "12"));
    PeseeScreen *pesee = openPesee();
    ASSERT_NE(pesee, nullptr);
    click(pesee, "newWeighingButton");
    // The label exists while the old body fades out, so finding it shows that a fade has begun.
    auto *picture = pesee->findChild<QLabel *>(QStringLiteral("crossFadePicture"));
    ASSERT_NE(picture, nullptr);
    // The spy is set on the object's destruction; five seconds leave ample room for a fade of 200
    // ms.
    QSignalSpy faded(picture, &QObject::destroyed);
    ASSERT_TRUE(faded.wait(5000));
    EXPECT_EQ(pesee->findChild<QLabel *>(QStringLiteral("crossFadePicture")), nullptr);

    click(pesee, "peseeBackButton");
    EXPECT_EQ(pesee->mode(), WeighingViewMode::list);
    click(pesee, "newWeighingButton");
    // Makes sure that a fade is running at the moment the page is left; otherwise the next step
    // would test nothing.
    ASSERT_NE(pesee->findChild<QLabel *>(QStringLiteral("crossFadePicture")), nullptr);
    // Another page while the form fades in: the picture goes with the page.
    choose(QStringLiteral("Accueil"));
    choose(QStringLiteral("Effectuer pesée"));
    // Fetched through page() because the earlier pointer may refer to a page that is gone.
    pesee = qobject_cast<PeseeScreen *>(page());
    ASSERT_NE(pesee, nullptr);
    EXPECT_EQ(pesee->mode(), WeighingViewMode::list);
    EXPECT_EQ(title(pesee), QStringLiteral("Pesees"));
}

// The weighing journal: who may type a weight and cancel a weighing, and what the journal keeps.

class PeseeJournalTest : public PeseeScreenTest {
protected:
    // Like logInOnScale(), but for a chosen user and with a fixed weight. It waits for the main
    // layout and not for a reading, so callers that need a live weight must wait for one
    // themselves.
    void logInAs(ScaleSimProcess &scale, const QString &username)
    {
        const QString port = scale.start(simOptions({"--mode", "constant", "--weight", "410.5", "--rate", "20"}));
        ASSERT_FALSE(port.isEmpty());
        SerialPortSettingsCompanion settings;
        settings.portName = port;
        settings.isActive = true;
        settings.outputType = QStringLiteral("none");
        QCoro::waitFor(database()->updateSerialPortSettings(settings));
        logIn(username);
        ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::mainLayout, timeout);
    }

    // Gives null when the row has no widget in its actions cell. Row numbers refer to the list as
    // loaded, so wait for the list first.
    QWidget *rowActions(PeseeScreen *pesee, int row)
    {
        auto *table = child<QTableView>(pesee->body(), "pendingWeighingsTable");
        return table->indexWidget(table->model()->index(row, PendingWeighingsTableModel::ActionsColumn));
    }

    // A weighing with a first weight and no second one is what the list counts as waiting; no
    // status is set here.
    void insertWaiting(const QString &code)
    {
        WeighingsCompanion waiting;
        waiting.weighingCode = code;
        waiting.weight1 = 900.0;
        waiting.weighingDate1 = QDateTime::currentDateTime();
        QCoro::waitFor(database()->insertWeighing(waiting));
    }
};

TEST_F(PeseeJournalTest, anOperatorIsOfferedNeitherTheManualWeightNorTheVoid)
{
    insertWaiting(QStringLiteral("ATTENTE-1"));
    ScaleSimProcess scale;
    ASSERT_NO_FATAL_FAILURE(logInAs(scale, QStringLiteral("operateur")));
    PeseeScreen *pesee = openPesee();
    ASSERT_NE(pesee, nullptr);
    // The void button is not created for an operator, whereas the manual weight button exists and
    // stays hidden: hence a null check here and a visibility check below.
    EXPECT_EQ(rowActions(pesee, 0)->findChild<QAbstractButton *>(QStringLiteral("voidWeighingButton")), nullptr);

    ASSERT_NO_FATAL_FAILURE(chooseSecondWeighing(pesee, QStringLiteral("ATTENTE-1")));
    EXPECT_FALSE(child<QPushButton>(pesee->body(), "manualWeightButton")->isVisible());
    click(pesee, "peseeBackButton");
    ASSERT_NO_FATAL_FAILURE(waitForPendingList(pesee));
    click(pesee, "newWeighingButton");
    EXPECT_FALSE(child<QPushButton>(pesee->body(), "manualWeightButton")->isVisible());
}

TEST_F(PeseeJournalTest, anAdministratorTypesAWeightAndVoidsAWeighingBothJournaledWithTheUserAndTheReason)
{
    addUser(QStringLiteral("chef"), QStringLiteral("admin"));
    const qint64 chefId = QCoro::waitFor(database()->getUserByUsername(QStringLiteral("chef")))->id;
    ScaleSimProcess scale;
    ASSERT_NO_FATAL_FAILURE(logInAs(scale, QStringLiteral("chef")));
    PeseeScreen *pesee = openPesee();
    ASSERT_NE(pesee, nullptr);
    click(pesee, "newWeighingButton");
    QWidget *form = pesee->body();
    ASSERT_TRUE(child<QPushButton>(form, "manualWeightButton")->isVisible());

    // The click has to return while the dialog is still open, because the test fills the dialog
    // afterwards.
    click(form, "manualWeightButton");
    auto *dialog = form->findChild<ManualWeightDialog *>();
    ASSERT_NE(dialog, nullptr);
    // A comma is accepted as decimal sign: 1250,5 is read as 1250.5.
    QTest::keyClicks(child<QLineEdit>(dialog, "manualWeightInput"), QStringLiteral("1250,5"));
    QTest::keyClicks(child<QLineEdit>(dialog, "manualReasonInput"), QStringLiteral("abc"));
    click(dialog, "manualWeightConfirm");
    // "abc" has three characters and five are required, so the dialog stays open with its error.
    EXPECT_EQ(child<QLabel>(dialog, "manualWeightError")->text(), QStringLiteral("Motif requis (5 caracteres au moins)"));
    // Typed after the "abc" already there, which gives the reason "abc : balance en panne" found
    // in the journal.
    QTest::keyClicks(child<QLineEdit>(dialog, "manualReasonInput"), QStringLiteral(" : balance en panne"));
    click(dialog, "manualWeightConfirm");
    auto *panel = child<LiveWeightDisplay>(form, "LiveWeightDisplay");
    // The typed weight takes the panel over from the scale, which keeps sending 410.5.
    EXPECT_EQ(panel->weightText(), QStringLiteral("1250.500"));
    EXPECT_EQ(child<QLabel>(form, "liveWeightTitle")->text(), QStringLiteral("1ere Pesee (manuel)"));
    ASSERT_TRUE(child<QPushButton>(form, "validateWeighingButton")->isEnabled());
    click(form, "validateWeighingButton");
    ASSERT_EVENTUALLY_EQ(pesee->mode(), WeighingViewMode::list, timeout);
    ASSERT_NO_FATAL_FAILURE(waitForPendingList(pesee));
    auto *table = child<QTableView>(pesee->body(), "pendingWeighingsTable");
    EXPECT_EQ(table->model()->index(0, PendingWeighingsTableModel::Weight1Column).data().toString(), QStringLiteral("1250.5 kg (manuel)"));

    // A separate connection to the same file reads what the program has really written.
    RawDatabaseFile file(documents->filePath(QStringLiteral("tarvelo.db")));
    // The query has no filter, so the single row also proves that the refused reason left no
    // entry. The extra parentheses keep the commas of the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(file.rows("SELECT kind, weight, source, reason, user_id FROM weighing_journal ORDER BY id"),
              (std::vector<QVariantList>{{"first_weight", 1250.5, "manual", "abc : balance en panne", chefId}}));

    // The void: a reason, then the confirmation.
    auto *cancel = rowActions(pesee, 0)->findChild<QAbstractButton *>(QStringLiteral("voidWeighingButton"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    auto *reason = pesee->findChild<VoidReasonDialog *>();
    ASSERT_NE(reason, nullptr);
    // Pressed with an empty reason first: the dialog has to refuse and stay.
    click(reason, "voidReasonNext");
    EXPECT_EQ(child<QLabel>(reason, "voidReasonError")->text(), QStringLiteral("Motif requis"));
    QTest::keyClicks(child<QLineEdit>(reason, "voidReasonInput"), QStringLiteral("Erreur de producteur"));
    click(reason, "voidReasonNext");
    auto *confirmation = pesee->findChild<QDialog *>(QStringLiteral("voidConfirmation"));
    ASSERT_NE(confirmation, nullptr);
    // accept() stands for the operator's confirmation in the second dialog.
    confirmation->accept();
    auto *list = qobject_cast<PendingWeighingsList *>(pesee->body());
    ASSERT_NE(list, nullptr);
    // The list was already in its success state before the void, so the wait also asks for an
    // empty result, which shows that the reload is in.
    ASSERT_EVENTUALLY(list->getPendingWeighingsCubit()->is<GetPendingWeighingsSuccess>()
                          && list->getPendingWeighingsCubit()->as<GetPendingWeighingsSuccess>()->weighings.isEmpty(),
                      timeout);
    const QString code = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-0001");
    EXPECT_EQ(noticeText(), QStringLiteral("Pesee ") + code + QStringLiteral(" annulee"));
    // Entry 1 is the typed first weight, so the void is entry 2.
    EXPECT_EQ(file.rows("SELECT kind, reason, user_id FROM weighing_journal WHERE id = 2"),
              (std::vector<QVariantList>{{"void", "Erreur de producteur", chefId}}));
    // The weighing is kept as cancelled and not deleted; its row holds the reason as well as the
    // journal.
    EXPECT_EQ(file.rows("SELECT status, cancellation_reason FROM weighings"),
              (std::vector<QVariantList>{{"cancelled", "Erreur de producteur"}}));
}

} // namespace
