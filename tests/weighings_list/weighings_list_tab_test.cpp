/*
 * Drives the weighings list tab as a user would, with clicks, keys and drop-downs, and checks the
 * labels, cards, notices and exports that follow. Data flows from rows in a database file through
 * the cubit's state to the tab's model, so after each change a helper waits until the model shows
 * the pages of the latest success. The exporter is a recorder shared with the tab: tests set its
 * switches before a click and read its calls afterwards. The clock is fixed, which keeps dates and
 * the calendar's limits the same on each run.
 */
#include "recording_exporter.h"
#include "weighings_list_fixture.h"

#include "core/common/app_notice.h"
#include "core/dependencies/service_locator.h"
#include "features/statistics/presentation/weighings_list_tab.h"
#include "features/statistics/presentation/widgets/weighings_list_card_delegate.h"
#include "features/statistics/presentation/widgets/weighings_list_date_field.h"
#include "features/statistics/presentation/widgets/weighings_list_model.h"
#include "support/applied_theme.h"
#include "support/eventually.h"
#include "support/fixed_clock.h"
#include "support/not_a_database_file.h"
#include "support/plain_text.h"

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

const QDateTime tabNow(QDate(2026, 12, 16), QTime(10, 0));
// Must stay below tabNow: constants of one file are initialised from top to bottom.
const QDate today = tabNow.date();

class WeighingsListTabTest : public WeighingsListFixture {
protected:
    // The tab holds the cubit and use cases taken from `sl`, so it is destroyed before the base
    // class empties the container and drops the database.
    void TearDown() override
    {
        tab.reset();
        WeighingsListFixture::TearDown();
    }

    // Rows are best inserted before this call, as the list is read here once. The tab is shown
    // because the visibility checks need a visible parent.
    void openTab()
    {
        tab = std::make_unique<WeighingsListTab>(WeighingsListTab::Services{
            sl.get<WeighingsListCubit>(), exporter, sl.get<GetFilteredWeighingsUseCase>(), clock});
        tab->resize(1100, 700);
        tab->show();
        tab->reload();
        waitForList();
    }

    // Waits until the list shows the cubit's latest success and its first page is read.
    void waitForList()
    {
        // A success state alone is not enough, since the model may still show the previous one.
        // Comparing the two page pointers proves that it took over this very state, and the middle
        // test keeps two null pointers from passing as equal.
        ASSERT_EVENTUALLY(tab->cubit()->is<WeighingsListSuccess>() && tab->model()->pages()
                              && tab->model()->pages() == tab->cubit()->as<WeighingsListSuccess>()->pages.get(),
                          timeout);
        // An empty list has no first row to wait for.
        if (tab->model()->rowCount() > 0) {
            // weighingAt may give null while the row's page is still being read, so the row is
            // asked for once and then polled until it is there.
            tab->model()->weighingAt(0);
            ASSERT_EVENTUALLY(tab->model()->weighingAt(0) != nullptr, timeout);
        }
    }

    template<typename T>
    T *find(const QString &name) const
    {
        return tab->findChild<T *>(name);
    }
    // Roles are compared as text; a role without a value gives an empty string.
    QString role(int row, int role) const { return tab->model()->index(row).data(role).toString(); }
    QStringList choices(const QString &combo) const
    {
        QStringList items;
        for (int i = 0; i < find<QComboBox>(combo)->count(); ++i) {
            items.append(find<QComboBox>(combo)->itemText(i));
        }
        return items;
    }
    // Chooses an entry of a drop-down as a user does, and waits for the list it gives.
    void choose(const QString &combo, const QString &text)
    {
        QComboBox *box = find<QComboBox>(combo);
        // The text must match an entry exactly: findText gives -1 for an unknown one, which leaves
        // the box without a selection. Choosing the entry already selected emits no change.
        box->setCurrentIndex(box->findText(text));
        // Equality means that the published success answers the filter the cubit now holds, not an
        // earlier one.
        ASSERT_EVENTUALLY(tab->cubit()->as<WeighingsListSuccess>()
                              && tab->cubit()->as<WeighingsListSuccess>()->filter == tab->cubit()->filter(),
                          timeout);
        waitForList();
    }
    // Picks a day in a date field's French calendar with the keyboard.
    void pickDate(const QString &field, const QDate &date)
    {
        auto *dateField = find<WeighingsListDateField>(field);
        // The click lands at a fixed point inside the field, 20 pixels from its left and 30 from
        // its top, and must leave the picker open.
        QTest::mouseClick(dateField, Qt::LeftButton, {}, QPoint(20, 30));
        ASSERT_TRUE(dateField->picker());
        auto *calendar = dateField->picker()->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"));
        EXPECT_EQ(calendar->minimumDate(), QDate(2020, 1, 1));
        // The limit moves with the clock: with today at 16/12/2026 it is 16/12/2027.
        EXPECT_EQ(calendar->maximumDate(), today.addDays(365));
        EXPECT_EQ(calendar->locale().language(), QLocale::French);
        // Selecting a day does not choose it yet; the Return key sent to the calendar's inner
        // table confirms it and sets the filter.
        calendar->setSelectedDate(date);
        QTest::keyClick(calendar->findChild<QTableView *>(), Qt::Key_Return);
        ASSERT_EVENTUALLY(tab->cubit()->as<WeighingsListSuccess>()
                              && tab->cubit()->as<WeighingsListSuccess>()->filter == tab->cubit()->filter(),
                          timeout);
        waitForList();
    }
    bool shown(const QString &name) const
    {
        // A widget that does not exist counts as not shown, and so does one whose parent is
        // hidden.
        QWidget *widget = find<QWidget>(name);
        return widget && widget->isVisible();
    }

    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(tabNow);
    // Shared with the tab, so a test can change how the exporter answers after the tab has been
    // opened.
    std::shared_ptr<RecordingExporter> exporter = std::make_shared<RecordingExporter>();
    std::unique_ptr<WeighingsListTab> tab;
};

} // namespace

// Five weighings cover the cases a card can show: two completed, one waiting for its second
// weight, one cancelled and one with neither date nor weight. The figures, the order, the texts of
// each role and the status choices are then checked on the same list.
TEST_F(WeighingsListTabTest, ShowsTheFiguresAndCardsOfEveryWeighing)
{
    // This name must come out of the model unchanged further down, even though a label could read
    // part of it as formatting.
    const qint64 farmer = insertFarmer(markupFromOutside);
    const qint64 product = insertProduct(QStringLiteral("Cacao"));
    insertWeighing({QStringLiteral("C-1"), QStringLiteral("completed"), QDateTime(today, QTime(7, 0)), QDateTime(today, QTime(8, 0)),
                    1000.0, 100.0, farmer, product, 1000.0});
    insertWeighing({QStringLiteral("C-2"), QStringLiteral("completed"), QDateTime(today, QTime(7, 0)), QDateTime(today, QTime(9, 0)),
                    1000.0, 200.0});
    insertWeighing({QStringLiteral("P-1"), QStringLiteral("pending"), QDateTime(today, QTime(9, 30)), std::nullopt, 5000.0});
    insertWeighing({QStringLiteral("X-1"), QStringLiteral("cancelled"), QDateTime(today, QTime(6, 0)), QDateTime(today, QTime(6, 30)),
                    1000.0, 300.0});
    // With nothing but a code and a status, this row shows what stands in for missing values: a
    // dash for the date, the producer and the weight.
    insertWeighing({QStringLiteral("N-1"), QStringLiteral("in_progress"), std::nullopt, std::nullopt, std::nullopt});
    openTab();

    // Watches the model until the end of the test; in this mode a broken model rule is reported as
    // a warning and does not fail the test.
    QAbstractItemModelTester tester(tab->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_TRUE(showsAsWritten(find<QLabel>(QStringLiteral("listedCount")), QStringLiteral("5 pesee(s)")));
    // Only completed weighings count: 100 + 200, not the pending first weight nor the cancelled net.
    EXPECT_TRUE(showsAsWritten(find<QLabel>(QStringLiteral("listedWeight")), QStringLiteral("Poids total: 300.0 kg")));
    EXPECT_TRUE(showsAsWritten(find<QLabel>(QStringLiteral("totalCount")), QStringLiteral("sur 5 au total")));
    EXPECT_TRUE(shown(QStringLiteral("exportPdfButton")));
    EXPECT_TRUE(shown(QStringLiteral("exportWordButton")));
    EXPECT_TRUE(shown(QStringLiteral("exportCsvButton")));
    EXPECT_FALSE(shown(QStringLiteral("exportProgress")));
    EXPECT_FALSE(shown(QStringLiteral("clearFiltersButton")));

    // Latest first, the weighing without a date last.
    QStringList codes;
    for (int row = 0; row < tab->model()->rowCount(); ++row) {
        codes.append(role(row, WeighingsListModel::CodeRole));
    }
    // A weighing is placed by its second date, or by its first while it has no second: P-1 at
    // 09:30, C-2 at 09:00, C-1 at 08:00, X-1 at 06:30, then N-1 without a date.
    EXPECT_EQ(codes, (QStringList{"P-1", "C-2", "C-1", "X-1", "N-1"}));
    EXPECT_EQ(role(0, WeighingsListModel::WeightLabelRole), QStringLiteral("1ere pesee"));
    EXPECT_EQ(role(0, WeighingsListModel::WeightRole), QStringLiteral("5000.0 kg"));
    EXPECT_EQ(role(0, WeighingsListModel::StatusLabelRole), QStringLiteral("En cours"));
    EXPECT_EQ(role(0, WeighingsListModel::DateRole), QStringLiteral("16/12/2026 09:30"));
    EXPECT_EQ(role(2, WeighingsListModel::FarmerRole), markupFromOutside);
    EXPECT_EQ(role(2, WeighingsListModel::ProductRole), QStringLiteral("Cacao"));
    EXPECT_EQ(role(2, WeighingsListModel::WeightLabelRole), QStringLiteral("Poids net"));
    EXPECT_EQ(role(2, WeighingsListModel::WeightRole), QStringLiteral("100.0 kg"));
    EXPECT_EQ(role(2, WeighingsListModel::AmountRole), QStringLiteral("100 000 FCFA")) << "100 kg of cocoa at 1000 FCFA/kg";
    EXPECT_EQ(role(1, WeighingsListModel::AmountRole), QStringLiteral("-")) << "no price";
    EXPECT_EQ(role(0, WeighingsListModel::AmountRole), QStringLiteral("-")) << "in progress";
    EXPECT_EQ(role(3, WeighingsListModel::StatusLabelRole), QStringLiteral("Annulee"));
    EXPECT_EQ(role(4, WeighingsListModel::DateRole), QStringLiteral("-"));
    EXPECT_EQ(role(4, WeighingsListModel::FarmerRole), QStringLiteral("-"));
    EXPECT_EQ(role(4, WeighingsListModel::WeightRole), QStringLiteral("-"));
    // Rows stored as pending and as in_progress share one entry, so there are three statuses after
    // the entry that keeps everything.
    EXPECT_EQ(choices(QStringLiteral("statusFilter")), (QStringList{"Tous", "Terminee", "En cours", "Annulee"}));
    tab->grab(); // the cards paint
}

// The period runs from 13/12 to 14/12/2026. P-1 was first weighed on 14/12 and falls inside; C-1,
// completed on 07/12, falls outside.
TEST_F(WeighingsListTabTest, APendingWeighingInThePeriodIsListedWithItsFirstWeight)
{
    insertWeighing({QStringLiteral("P-1"), QStringLiteral("in_progress"), QDateTime(today.addDays(-2), QTime(9, 30)), std::nullopt, 1250.5});
    insertWeighing({QStringLiteral("C-1"), QStringLiteral("completed"), QDateTime(today.addDays(-9), QTime(7, 0)),
                    QDateTime(today.addDays(-9), QTime(8, 0)), 1000.0, 100.0});
    openTab();
    // Each pick waits for its own list, so the second date is added to a filter that already has
    // the first.
    pickDate(QStringLiteral("startDateField"), today.addDays(-3));
    pickDate(QStringLiteral("endDateField"), today.addDays(-2));

    EXPECT_TRUE(showsAsWritten(find<WeighingsListDateField>(QStringLiteral("startDateField"))->findChild<QLabel *>(QStringLiteral("dateText")),
                               today.addDays(-3).toString(QStringLiteral("dd/MM/yyyy"))));
    // Fatal on purpose, because the lines below read row 0.
    ASSERT_EQ(tab->model()->rowCount(), 1);
    EXPECT_EQ(role(0, WeighingsListModel::CodeRole), QStringLiteral("P-1"));
    EXPECT_EQ(role(0, WeighingsListModel::WeightLabelRole), QStringLiteral("1ere pesee"));
    EXPECT_EQ(role(0, WeighingsListModel::WeightRole), QStringLiteral("1250.5 kg"));
    // The card shows 1250.5 kg, yet the total stays at zero: a first weight is not a net weight.
    EXPECT_TRUE(showsAsWritten(find<QLabel>(QStringLiteral("listedWeight")), QStringLiteral("Poids total: 0.0 kg")));
    EXPECT_TRUE(shown(QStringLiteral("clearFiltersButton")));
}

// Two producers differ in letter case alone. They stay two entries in the drop-down, but choosing
// either name is meant to match the weighings of both.
TEST_F(WeighingsListTabTest, ClientMatchesWhateverTheLetterCaseAndTheOtherDropDownsKeepEveryName)
{
    const qint64 upper = insertFarmer(QStringLiteral("ÉLODIE TRAORÉ"));
    const qint64 lower = insertFarmer(QStringLiteral("élodie traoré"));
    const qint64 other = insertFarmer(QStringLiteral("Koné"));
    const qint64 cacao = insertProduct(QStringLiteral("Cacao"));
    const qint64 cafe = insertProduct(QStringLiteral("Café"));
    const QDateTime when(today, QTime(8, 0));
    // Net weights of 10, 20 and 40 make each sum tell its rows: 30 is U and L together, without O.
    insertWeighing({QStringLiteral("U"), QStringLiteral("completed"), when, when, 1000.0, 10.0, upper, cacao});
    insertWeighing({QStringLiteral("L"), QStringLiteral("completed"), when, when, 1000.0, 20.0, lower, cacao});
    insertWeighing({QStringLiteral("O"), QStringLiteral("completed"), when, when, 1000.0, 40.0, other, cafe});
    openTab();

    // Names are sorted by character code, not by alphabet: K is U+004B, É is U+00C9 and é is
    // U+00E9, hence Koné first and the lower-case name last.
    EXPECT_EQ(choices(QStringLiteral("farmerFilter")), (QStringList{"Tous", "Koné", "ÉLODIE TRAORÉ", "élodie traoré"}));
    choose(QStringLiteral("farmerFilter"), QStringLiteral("élodie traoré"));
    EXPECT_TRUE(showsAsWritten(find<QLabel>(QStringLiteral("listedCount")), QStringLiteral("2 pesee(s)")));
    EXPECT_TRUE(showsAsWritten(find<QLabel>(QStringLiteral("listedWeight")), QStringLiteral("Poids total: 30.0 kg")));
    // Café is hidden by the producer chosen, and still offered.
    EXPECT_EQ(choices(QStringLiteral("productFilter")), (QStringList{"Tous", "Cacao", "Café"}));
    EXPECT_EQ(choices(QStringLiteral("farmerFilter")), (QStringList{"Tous", "Koné", "ÉLODIE TRAORÉ", "élodie traoré"}));
    // Criteria add up: the only coffee weighing belongs to Koné, so with the other producer still
    // chosen nothing is left.
    choose(QStringLiteral("productFilter"), QStringLiteral("Café"));
    EXPECT_TRUE(showsAsWritten(find<QLabel>(QStringLiteral("listedCount")), QStringLiteral("0 pesee(s)")));
    EXPECT_EQ(choices(QStringLiteral("farmerFilter")), (QStringList{"Tous", "Koné", "ÉLODIE TRAORÉ", "élodie traoré"}));
}

// Goes from no criterion to all five and back, checking at each end the clear button, the row
// count and what the controls display.
TEST_F(WeighingsListTabTest, EffacerShowsOnlyWhileACriterionIsSetAndEmptiesEveryControl)
{
    const qint64 farmer = insertFarmer(QStringLiteral("Koné"));
    const qint64 product = insertProduct(QStringLiteral("Cacao"));
    const QDateTime when(today, QTime(8, 0));
    insertWeighing({QStringLiteral("A"), QStringLiteral("completed"), when, when, 1000.0, 10.0, farmer, product});
    // Without producer or product and cancelled, B fails three of the criteria set below, and
    // comes back once they are cleared.
    insertWeighing({QStringLiteral("B"), QStringLiteral("cancelled"), when, when, 1000.0, 10.0});
    openTab();
    EXPECT_FALSE(shown(QStringLiteral("clearFiltersButton")));

    // All five criteria fit A, so it must remain listed after each choice.
    pickDate(QStringLiteral("startDateField"), today.addDays(-1));
    pickDate(QStringLiteral("endDateField"), today);
    choose(QStringLiteral("farmerFilter"), QStringLiteral("Koné"));
    choose(QStringLiteral("productFilter"), QStringLiteral("Cacao"));
    choose(QStringLiteral("statusFilter"), QStringLiteral("Terminee"));
    EXPECT_TRUE(shown(QStringLiteral("clearFiltersButton")));
    EXPECT_EQ(tab->model()->rowCount(), 1);
    // Read again (the page's refresh), the list keeps its filter and the controls show it.
    tab->reload();
    waitForList();
    EXPECT_EQ(tab->model()->rowCount(), 1);
    EXPECT_EQ(find<QComboBox>(QStringLiteral("farmerFilter"))->currentText(), QStringLiteral("Koné"));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("statusFilter"))->currentText(), QStringLiteral("Terminee"));
    EXPECT_TRUE(showsAsWritten(find<WeighingsListDateField>(QStringLiteral("endDateField"))->findChild<QLabel *>(QStringLiteral("dateText")),
                               today.toString(QStringLiteral("dd/MM/yyyy"))));

    // The filter before this click was full, so a success with an empty filter can only be the
    // answer to the click.
    QTest::mouseClick(find<QPushButton>(QStringLiteral("clearFiltersButton")), Qt::LeftButton);
    ASSERT_EVENTUALLY(tab->cubit()->as<WeighingsListSuccess>()
                          && tab->cubit()->as<WeighingsListSuccess>()->filter == WeighingsFilter{},
                      timeout);
    waitForList();
    EXPECT_FALSE(shown(QStringLiteral("clearFiltersButton")));
    EXPECT_EQ(tab->model()->rowCount(), 2);
    // Clearing must reach the controls too, otherwise they would show criteria the list no longer
    // applies.
    for (const QString &combo : {QStringLiteral("farmerFilter"), QStringLiteral("productFilter"), QStringLiteral("statusFilter")}) {
        EXPECT_EQ(find<QComboBox>(combo)->currentText(), QStringLiteral("Tous")) << combo.toStdString();
    }
    // A date field without a date shows a dash.
    for (const QString &field : {QStringLiteral("startDateField"), QStringLiteral("endDateField")}) {
        EXPECT_TRUE(showsAsWritten(find<WeighingsListDateField>(field)->findChild<QLabel *>(QStringLiteral("dateText")),
                                   QStringLiteral("-")));
    }
}

// The single weighing is completed, so asking for cancelled ones gives an empty list while the
// overall total stays at 1.
TEST_F(WeighingsListTabTest, AnEmptyResultOffersNoExport)
{
    const QDateTime when(today, QTime(8, 0));
    insertWeighing({QStringLiteral("A"), QStringLiteral("completed"), when, when, 1000.0, 10.0});
    openTab();
    choose(QStringLiteral("statusFilter"), QStringLiteral("Annulee"));
    EXPECT_TRUE(showsAsWritten(find<QLabel>(QStringLiteral("listedCount")), QStringLiteral("0 pesee(s)")));
    EXPECT_TRUE(showsAsWritten(find<QLabel>(QStringLiteral("totalCount")), QStringLiteral("sur 1 au total")));
    EXPECT_FALSE(shown(QStringLiteral("exportPdfButton")));
    EXPECT_FALSE(shown(QStringLiteral("exportWordButton")));
    EXPECT_FALSE(shown(QStringLiteral("exportCsvButton")));
    EXPECT_TRUE(shown(QStringLiteral("weighingsListEmptyText")));
    EXPECT_TRUE(showsAsWritten(find<QLabel>(QStringLiteral("weighingsListEmptyText")), QStringLiteral("Aucune pesee trouvee")));
    // The text takes the place of the list instead of appearing above an empty one.
    EXPECT_FALSE(shown(QStringLiteral("weighingsList")));
}

// One export at a time: while the first runs, its progress replaces the buttons and a second
// request does nothing; the exporter gets the filter and the listed weighings in the list's order.
TEST_F(WeighingsListTabTest, ExportsOneAtATimeTheListedWeighings)
{
    insertWeighing({QStringLiteral("Early"), QStringLiteral("completed"), QDateTime(today, QTime(7, 0)), QDateTime(today, QTime(8, 0)),
                    1000.0, 10.0});
    insertWeighing({QStringLiteral("Late"), QStringLiteral("completed"), QDateTime(today, QTime(7, 0)), QDateTime(today, QTime(9, 0)),
                    1000.0, 20.0});
    insertWeighing({QStringLiteral("Wait"), QStringLiteral("in_progress"), QDateTime(today, QTime(7, 0)), std::nullopt, 1000.0});
    openTab();
    // Leaves out Wait, so the exporter must receive two weighings and not the three stored.
    choose(QStringLiteral("statusFilter"), QStringLiteral("Terminee"));
    // Set before the click, so that the export stays unfinished until release and its running
    // state can be looked at.
    exporter->held = true;

    QTest::mouseClick(find<QToolButton>(QStringLiteral("exportPdfButton")), Qt::LeftButton);
    // The recorder notes a call before it waits at its gate, so the call is visible while the
    // export is still running.
    ASSERT_EVENTUALLY(exporter->calls.size() == 1, timeout);
    EXPECT_TRUE(tab->isExporting());
    EXPECT_TRUE(shown(QStringLiteral("exportProgress")));
    EXPECT_FALSE(shown(QStringLiteral("exportPdfButton")));
    // The buttons are out of sight now, so click() is called on them directly; the tab itself has
    // to turn the request down.
    find<QToolButton>(QStringLiteral("exportWordButton"))->click();
    find<QToolButton>(QStringLiteral("exportPdfButton"))->click();
    // Runs the pending events once, giving an export started by mistake the chance to be recorded
    // before the count is checked.
    QTest::qWait(0);
    EXPECT_EQ(exporter->calls.size(), 1);
    EXPECT_EQ(exporter->calls[0].kind, QStringLiteral("pdf"));
    EXPECT_EQ(exporter->calls[0].filter.status, WeighingStatus::completed);
    // Late was completed at 09:00 and Early at 08:00, and the list puts the latest first.
    ASSERT_EQ(exporter->calls[0].weighings.size(), 2);
    EXPECT_EQ(exporter->calls[0].weighings[0].weighingCode, QStringLiteral("Late"));
    EXPECT_EQ(exporter->calls[0].weighings[1].weighingCode, QStringLiteral("Early"));

    // Opens the gate; the export ends once the event loop runs, hence the wait that follows.
    exporter->release();
    ASSERT_EVENTUALLY(!tab->isExporting(), timeout);
    EXPECT_TRUE(shown(QStringLiteral("exportPdfButton")));
    EXPECT_FALSE(shown(QStringLiteral("exportProgress")));
    AppNotice *notice = AppNotice::current(tab.get());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), QStringLiteral("PDF genere et ouvert"));
    EXPECT_EQ(notice->kind(), AppNotice::Kind::Success);
    EXPECT_EQ(notice->durationMilliseconds(), 4000);

    // From here on the recorder answers at once, and its list of calls keeps growing: PDF first,
    // Word second, CSV third.
    exporter->held = false;
    QTest::mouseClick(find<QToolButton>(QStringLiteral("exportWordButton")), Qt::LeftButton);
    // Both conditions are needed: right after the click the tab could still be idle because the
    // export has not begun.
    ASSERT_EVENTUALLY(!tab->isExporting() && exporter->calls.size() == 2, timeout);
    // Waits for the text itself, since the notice of the previous export may still be on screen.
    ASSERT_EVENTUALLY(AppNotice::current(tab.get()) && AppNotice::current(tab.get())->text() == QStringLiteral("Document Word genere et ouvert"), timeout);

    QTest::mouseClick(find<QToolButton>(QStringLiteral("exportCsvButton")), Qt::LeftButton);
    ASSERT_EVENTUALLY(!tab->isExporting() && exporter->calls.size() == 3, timeout);
    EXPECT_EQ(exporter->calls[2].kind, QStringLiteral("csv"));
    // The filter has not changed, so the third export gets the same two weighings as the first.
    EXPECT_EQ(exporter->calls[2].weighings.size(), 2);
    ASSERT_EVENTUALLY(AppNotice::current(tab.get()) && AppNotice::current(tab.get())->text() == QStringLiteral("Fichier CSV genere et ouvert"), timeout);
}

// The recorder answers with this error and no file path. The notice must name the format and
// repeat the reason, and the tab must be ready for another export.
TEST_F(WeighingsListTabTest, AnExportErrorIsShownInRed)
{
    insertWeighing({QStringLiteral("A"), QStringLiteral("completed"), QDateTime(today, QTime(7, 0)), QDateTime(today, QTime(8, 0)),
                    1000.0, 10.0});
    openTab();
    exporter->error = QStringLiteral("dossier des documents introuvable");
    QTest::mouseClick(find<QToolButton>(QStringLiteral("exportWordButton")), Qt::LeftButton);
    ASSERT_EVENTUALLY(exporter->calls.size() == 1 && !tab->isExporting(), timeout);
    AppNotice *notice = AppNotice::current(tab.get());
    ASSERT_TRUE(notice);
    EXPECT_TRUE(showsAsWritten(notice, QStringLiteral("Erreur export Word: dossier des documents introuvable")));
    EXPECT_EQ(notice->kind(), AppNotice::Kind::Error);
    // A second export goes through after the failed one, which shows that a failure ends the
    // running state too.
    QTest::mouseClick(find<QToolButton>(QStringLiteral("exportCsvButton")), Qt::LeftButton);
    ASSERT_EVENTUALLY(exporter->calls.size() == 2 && !tab->isExporting(), timeout);
    ASSERT_TRUE(AppNotice::current(tab.get()));
    EXPECT_TRUE(showsAsWritten(AppNotice::current(tab.get()), QStringLiteral("Erreur export CSV: dossier des documents introuvable")));
    // A failed export leaves the list as it was.
    EXPECT_EQ(tab->model()->rowCount(), 1);
}

// The month and the year at the top of the date picker read clearly on the navigation bar.
TEST_F(WeighingsListTabTest, TheCalendarsMonthAndYearStandOutFromTheirBar)
{
    // Created before the tab, and kept as a named variable so that it lives until the test ends.
    const AppliedTheme theme;
    openTab();
    auto *dateField = find<WeighingsListDateField>(QStringLiteral("startDateField"));
    ASSERT_TRUE(dateField);
    QTest::mouseClick(dateField, Qt::LeftButton, {}, QPoint(20, 30));
    ASSERT_TRUE(dateField->picker());
    auto *calendar = dateField->picker()->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"));
    ASSERT_TRUE(calendar);
    // The pixels are read from the calendar below, so it has to be on screen first.
    ASSERT_EVENTUALLY(calendar->isVisible(), timeout);
    // These are the names Qt itself gives to the inner buttons of its calendar, so the search
    // depends on Qt keeping them; the assertion below catches a change.
    for (const char *name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        SCOPED_TRACE(name);
        auto *button = calendar->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(button);
        // Without text there would be nothing to measure but the bar.
        ASSERT_FALSE(button->text().isEmpty());
        // The bar's colour is the one most pixels have; the text is what differs most from it.
        const QImage picture = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"))->grab(button->geometry()).toImage();
        // Counts how often each colour occurs in the part of the bar that the button covers.
        QHash<QRgb, int> counts;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // The alpha byte is forced to opaque, so pixels of the same colour are counted
                // together whatever their alpha.
                ++counts[picture.pixel(x, y) | 0xFF000000];
            }
        }
        // Picks the most frequent colour. This holds as long as the text covers less of the button
        // than the bar's own colour does.
        QRgb background = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                background = it.key();
            }
        }
        // Relative luminance as used by the WCAG contrast rules: 0 for black and 1 for white, as
        // the three weights add up to 1. Green weighs most and blue least.
        const auto luminance = [](QRgb colour) {
            const auto channel = [](int value) {
                const double c = value / 255.0;
                // Turns a stored channel into linear light. Values up to 10 take the straight
                // part, since 10 / 255 is about 0.0392; from 11 on, about 0.0431, the power curve
                // applies.
                return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
        };
        // Starts at the lowest possible ratio, that of a colour with itself.
        double contrast = 1.0;
        int inkPixels = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            // The added 0.05 keeps the division away from zero and bounds the ratio: white on
            // black gives 1.05 / 0.05, which is 21.
            const double a = luminance(it.key()) + 0.05;
            const double b = luminance(background) + 0.05;
            // The lighter colour goes on top, so the ratio is at least 1 for light text on a dark
            // bar and for dark text on a light one.
            const double ratio = std::max(a, b) / std::min(a, b);
            contrast = std::max(contrast, ratio);
            // Letter edges are smoothed into shades between text and bar, so a lower bar of 3 is
            // used to count pixels that belong to the text.
            inkPixels += ratio >= 3.0 ? it.value() : 0;
        }
        // The strongest colour must reach 4.5, the WCAG minimum for normal text.
        EXPECT_GE(contrast, 4.5) << "background " << QColor(background).name().toStdString();
        // Guards against a stray pixel: a single dark one would satisfy the contrast above but
        // count as 1 here, not 15.
        EXPECT_GE(inkPixels, 15) << "the text's own pixels";
    }
    // Closes the picker without choosing a day.
    dateField->picker()->reject();
}

// A document written that no program could open: the notice gives its path and says so, and its
// button opens the folder; a folder that does not open either is told in red.
TEST_F(WeighingsListTabTest, AnExportNoProgramOpenedGivesItsPathAndItsFolder)
{
    insertWeighing({QStringLiteral("A"), QStringLiteral("completed"), QDateTime(today, QTime(7, 0)), QDateTime(today, QTime(8, 0)),
                    1000.0, 10.0});
    openTab();
    // The recorder still gives a file path but reports the document as not opened, which is a
    // different case from an export error.
    exporter->opens = false;
    QTest::mouseClick(find<QToolButton>(QStringLiteral("exportPdfButton")), Qt::LeftButton);
    ASSERT_EVENTUALLY(exporter->calls.size() == 1 && !tab->isExporting(), timeout);
    AppNotice *notice = AppNotice::current(tab.get());
    ASSERT_TRUE(notice);
    // The path is the recorder's folder constant with the kind added, here pdf.
    EXPECT_EQ(notice->text(), QStringLiteral("PDF genere: /documents/pesees.pdf\nAucun programme n'a pu l'ouvrir."));
    // The wording of success must not slip in; the word l'ouvrir in the expected text does not
    // contain this one.
    EXPECT_FALSE(notice->text().contains(QStringLiteral("ouvert")));
    QList<QPushButton *> buttons = notice->findChildren<QPushButton *>(QStringLiteral("noticeAction"));
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), WeighingsListTab::openFolderText);
    // The recorder answers the folder request without suspending, so the result can be checked
    // right after the click.
    buttons[0]->click();
    // The exporter is handed the path of the document, not that of its folder.
    EXPECT_EQ(exporter->foldersAsked, QStringList{QStringLiteral("/documents/pesees.pdf")});
    // When the folder opens, the notice goes away and none replaces it.
    EXPECT_FALSE(AppNotice::current(tab.get()));

    // The document still does not open, and now its folder does not either.
    exporter->folderOpens = false;
    QTest::mouseClick(find<QToolButton>(QStringLiteral("exportCsvButton")), Qt::LeftButton);
    ASSERT_EVENTUALLY(exporter->calls.size() == 2 && !tab->isExporting(), timeout);
    ASSERT_TRUE(AppNotice::current(tab.get()));
    EXPECT_TRUE(AppNotice::current(tab.get())->text().startsWith(QStringLiteral("Fichier CSV genere: /documents/pesees.csv")));
    // Searched again in the new notice, because the button found earlier belonged to the one that
    // is gone.
    buttons = AppNotice::current(tab.get())->findChildren<QPushButton *>(QStringLiteral("noticeAction"));
    ASSERT_EQ(buttons.size(), 1);
    buttons[0]->click();
    // Fetched again after the click: the error notice has taken the place of the one that held the
    // button.
    notice = AppNotice::current(tab.get());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind(), AppNotice::Kind::Error);
    // The message names the folder, which is the document's path without its file name.
    EXPECT_EQ(notice->text(), QStringLiteral("Ouverture du dossier impossible: /documents"));
}

// Starts from an unreadable file, checks the error view, then takes the file away and retries on
// the same tab.
TEST_F(WeighingsListTabTest, AFailedReadShowsTheErrorAndReessayer)
{
    ASSERT_TRUE(writeNotADatabaseFile(filePath()));
    // openTab is not used here: it waits for a success, and this first read has to fail.
    tab = std::make_unique<WeighingsListTab>(
        WeighingsListTab::Services{sl.get<WeighingsListCubit>(), exporter, sl.get<GetFilteredWeighingsUseCase>(), clock});
    tab->show();
    tab->reload();
    ASSERT_EVENTUALLY(shown(QStringLiteral("weighingsListError")), timeout);
    EXPECT_TRUE(find<QLabel>(QStringLiteral("weighingsListError"))->text().startsWith(QStringLiteral("Erreur: ")));
    // The filter card must not exist at all in the error view; being hidden would not be enough.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("weighingsFilterCard")));
    QPushButton *retry = find<QPushButton>(QStringLiteral("retryButton"));
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->text(), QStringLiteral("Reessayer"));

    // With the file gone, the retry can start on a new, empty database instead of meeting the same
    // content.
    QFile::remove(filePath());
    QTest::mouseClick(retry, Qt::LeftButton);
    // The list has no rows, so this returns as soon as the model has the new pages.
    waitForList();
    EXPECT_TRUE(showsAsWritten(find<QLabel>(QStringLiteral("listedCount")), QStringLiteral("0 pesee(s)")));
}

namespace {

// A completed card carries a ticket button; a click on it offers the two ways to hand the ticket
// out for that weighing, and a card not completed has none.
TEST_F(WeighingsListTabTest, ACompletedCardsTicketButtonOffersItsTicket)
{
    insertWeighing({QStringLiteral("C-1"), QStringLiteral("completed"), QDateTime(today, QTime(7, 0)), QDateTime(today, QTime(8, 0)),
                    1000.0, 100.0});
    insertWeighing({QStringLiteral("P-1"), QStringLiteral("in_progress"), QDateTime(today, QTime(9, 30)), std::nullopt, 5000.0});
    // Keeps the ids the tab asks tickets for, so the test sees both whether it asked and for which
    // weighing.
    QList<qint64> asked;
    int printed = 0;
    // Built step by step instead of with openTab, so that tickets are enabled before the tab is
    // first shown and read.
    tab = std::make_unique<WeighingsListTab>(WeighingsListTab::Services{
        sl.get<WeighingsListCubit>(), exporter, sl.get<GetFilteredWeighingsUseCase>(), clock});
    // The tab calls this with a weighing's id and turns the actions returned into menu entries.
    // The function uses the test's local variables by reference, so the clicks have to happen
    // inside this test.
    tab->enableTickets([&](QWidget *, qint64 weighingId) {
        asked << weighingId;
        return QList<AppNotice::Action>{{QStringLiteral("Imprimer le ticket"), [&] { ++printed; }},
                                        {QStringLiteral("Enregistrer en PDF"), [] {}}};
    });
    tab->resize(1100, 700);
    tab->show();
    tab->reload();
    // A fatal failure in the helper would only leave the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(waitForList());
    ASSERT_EQ(tab->model()->rowCount(), 2);
    // P-1 dates from 09:30 and C-1 from 08:00, so the pending card is row 0 and the completed one
    // row 1.
    ASSERT_EQ(role(0, WeighingsListModel::CodeRole), QStringLiteral("P-1"));
    // waitForList makes sure of row 0 alone, and the click on row 1 needs that weighing to be
    // read.
    tab->model()->weighingAt(1);
    ASSERT_EVENTUALLY(tab->model()->weighingAt(1) != nullptr, timeout);

    auto *list = tab->findChild<QListView *>(QStringLiteral("weighingsList"));
    ASSERT_NE(list, nullptr);
    // The button is located by computing its rectangle from the card's, which is in viewport
    // coordinates; that is why the clicks go to the viewport and not to a button widget.
    const QPoint pendingButton = WeighingsListCardDelegate::ticketButtonRect(list->visualRect(tab->model()->index(0))).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pendingButton);
    // The click falls where a completed card has its button, so this proves that the spot does
    // nothing on a pending card.
    EXPECT_TRUE(asked.isEmpty()) << "a weighing in progress has no ticket";
    const QPoint completedButton = WeighingsListCardDelegate::ticketButtonRect(list->visualRect(tab->model()->index(1))).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, completedButton);
    ASSERT_EQ(asked.size(), 1);
    // The id comes from the card clicked, not from the first row or a selection.
    EXPECT_EQ(asked.at(0), tab->model()->weighingAt(1)->id.value());
    // The menu can be examined here because the click returned while it was open; a menu that
    // blocks until a choice is made would hold the test up.
    auto *menu = tab->findChild<QMenu *>(QStringLiteral("ticketMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Enregistrer en PDF"));
    // Runs the entry without the mouse, and the counter proves that the menu calls the action it
    // was given.
    menu->actions().at(0)->trigger();
    EXPECT_EQ(printed, 1);
}

} // namespace
