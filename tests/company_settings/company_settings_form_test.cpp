/*
 * Drives the company settings tab as a user would, against a real SQLite file in a temporary
 * directory. The fixture wires the feature on that file, builds the tab through its registry and
 * waits for the first load; tests then click Modifier, fill the fields and click Valider or
 * Annuler. Results are checked on both sides: shown() reads the widgets, storedRow() reads the
 * database. Loading and saving are asynchronous, so a test has to wait for the cubits' states
 * before it looks.
 */
#include "core/common/app_notice.h"
#include "core/common/app_phone_input.h"
#include "core/common/loading_widget.h"
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/company_settings/presentation/company_settings_form.h"
#include "features/company_settings/presentation/widgets/company_settings_form_body.h"
#include "features/parametrages/presentation/parametrages_tab.h"

#include "database/raw_database_file.h"
#include "support/eventually.h"
#include "support/not_a_database_file.h"
#include "support/plain_text.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The limit given to every ASSERT_EVENTUALLY of this file; a wait that succeeds does not use it
// up.
constexpr int timeout = 20000;

// The seven texts of the form, in the record's order.
struct CompanyTexts {
    QString name, phone, poBox, address, city, country, email;
    // Compares all seven texts, so one assertion covers the whole form or the whole row.
    bool operator==(const CompanyTexts &) const = default;
};

// Lets a failed comparison print both sets of texts in readable form, in brackets with bars
// between the values.
std::ostream &operator<<(std::ostream &out, const CompanyTexts &texts)
{
    return out << '[' << qPrintable(QStringList({texts.name, texts.phone, texts.poBox, texts.address, texts.city,
                                                 texts.country, texts.email})
                                        .join(QStringLiteral(" | ")))
               << ']';
}

// Holds a valid phone and no outer spaces, so saving changes nothing in it and it serves both as
// input and as expected result.
const CompanyTexts daloa{QStringLiteral("Coopérative de Daloa"), QStringLiteral("0701020304"), QStringLiteral("BP 12"),
                         QStringLiteral("Route de Gagnoa"),      QStringLiteral("Daloa"),      QStringLiteral("Côte d'Ivoire"),
                         QStringLiteral("contact@coop.ci")};

class CompanySettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override { useDatabase(dir.filePath(QStringLiteral("tarvelo.db"))); }
    void TearDown() override
    {
        // The form goes first, while the services it was built on are still registered.
        form.reset();
        sl.reset();
    }

    // Also called in mid-test to move to another file. It has to run before openForm, because the
    // form takes its state holders from the wiring in place when it is built.
    void useDatabase(const QString &path)
    {
        sl.reset();
        databasePath = path;
        database = std::make_shared<AppDatabase>(path);
        sl.registerInstance<AppDatabase>(database);
        wiring::_initCompanySettingsFeature();
    }

    // Stores the details as another session of the program would have, logo included.
    void storeDirectly(const CompanyTexts &texts, std::optional<QString> logoPath = std::nullopt)
    {
        CompanySettingsCompanion row;
        row.name = texts.name;
        row.phone = texts.phone;
        row.poBox = texts.poBox;
        row.address = texts.address;
        row.city = texts.city;
        row.country = texts.country;
        row.email = texts.email;
        row.logoPath = std::move(logoPath);
        // Goes straight to the database object, past the form, its phone rule and its cubits.
        QCoro::waitFor(database->updateCompanySettings(row));
    }

    std::optional<CompanySetting> storedRow() { return QCoro::waitFor(database->getCompanySettings()); }

    // Leaves out the id and the logo, which tests check on their own.
    static CompanyTexts textsOf(const CompanySetting &row)
    {
        return {row.name, row.phone, row.poBox, row.address, row.city, row.country, row.email};
    }

    // The tab as the settings page builds it.
    void openForm()
    {
        // The registry returns a more general widget type; the cast gives null if this tab is
        // built as anything else, and the assertion below stops there.
        form.reset(qobject_cast<CompanySettingsForm *>(ParametragesTabRegistry::instance().build(ParametragesTab::infosEntreprise)));
        ASSERT_NE(form, nullptr);
        form->resize(1020, 700);
        form->show();
        // Showing the form is not enough: the fields get their values only when the load has
        // ended.
        ASSERT_EVENTUALLY(loaded(), timeout);
    }

    // A failed load counts too, so openForm also works for the test with a broken file.
    bool loaded() const
    {
        return form->getSettingsCubit()->is<GetCompanySettingsSuccess>() || form->getSettingsCubit()->is<GetCompanySettingsFailure>();
    }

    CompanySettingsFormBody *body() const { return form->body(); }

    // Must keep the order of CompanyTexts, because type() pairs fields and values by position:
    // index 1 is the phone in both.
    QList<AppFormField *> fields() const
    {
        return {body()->nameInput(), body()->phoneInput(), body()->poBoxInput(), body()->addressInput(),
                body()->cityInput(), body()->countryInput(), body()->emailInput()};
    }

    CompanyTexts shown() const
    {
        return {body()->nameInput()->text(),    body()->phoneInput()->text(), body()->poBoxInput()->text(),
                body()->addressInput()->text(), body()->cityInput()->text(),  body()->countryInput()->text(),
                body()->emailInput()->text()};
    }

    // Sets the texts directly, without key events. What the keyboard lets through is tested
    // separately with QTest::keyClicks.
    void type(const CompanyTexts &texts) const
    {
        const QStringList values{texts.name, texts.phone, texts.poBox, texts.address, texts.city, texts.country, texts.email};
        for (int index = 0; index < values.size(); ++index) {
            fields().at(index)->setText(values.at(index));
        }
    }

    QAbstractButton *button(const QString &name) const
    {
        auto *found = form->findChild<QAbstractButton *>(name);
        // A fatal assertion is not allowed in a function that returns a value, hence EXPECT; the
        // name in the message tells which button was looked for.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Asks both the field and its inner line edit, so the two may not disagree. One field in the
    // wrong state is enough to make the result false.
    bool fieldsEnabled(bool enabled) const
    {
        return std::ranges::all_of(fields(), [enabled](AppFormField *field) {
            return field->isInputEnabled() == enabled && field->lineEdit()->isEnabled() == enabled;
        });
    }

    // isVisible() is true only when all parents are shown as well, so this needs a form on screen
    // with its body visible. It is not simply the opposite of isEditing(): a form that switched
    // only some of its buttons satisfies neither.
    bool isViewing() const
    {
        return !body()->isEditing() && fieldsEnabled(false) && button(QStringLiteral("editCompanyButton"))->isVisible()
               && !button(QStringLiteral("saveButton"))->isVisible() && !button(QStringLiteral("cancelButton"))->isVisible();
    }

    bool isEditing() const
    {
        return body()->isEditing() && fieldsEnabled(true) && !button(QStringLiteral("editCompanyButton"))->isVisible()
               && button(QStringLiteral("saveButton"))->isVisible() && button(QStringLiteral("cancelButton"))->isVisible();
    }

    void startEditing() const { button(QStringLiteral("editCompanyButton"))->click(); }

    // Clicks "Valider" and waits until the save is told and the stored values are shown again.
    void saveAndWait() const
    {
        // Set up before the click, so a state change sent during the click is counted too.
        QSignalSpy told(form->updateSettingsCubit(), &CubitBase::stateChanged);
        button(QStringLiteral("saveButton"))->click();
        // Before the save starts, the cubit is not in its loading state either; the count shows
        // that something has happened since the click.
        ASSERT_EVENTUALLY(!form->updateSettingsCubit()->is<UpdateCompanySettingsLoading>() && told.count() > 0, timeout);
        // A save is followed by a new load, and the fields are reliable only when that has ended
        // and the body is back on screen.
        ASSERT_EVENTUALLY(loaded() && body()->isVisible(), timeout);
    }

    // Gives an empty text when no notice is on show, so a missing notice fails the comparison
    // instead of crashing.
    QString noticeText() const
    {
        AppNotice *notice = AppNotice::current(form.get());
        return notice ? notice->text() : QString();
    }

    // Members are destroyed in reverse order: the form, then the fixture's hold on the database,
    // and the directory last.
    QTemporaryDir dir;
    QString databasePath;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<CompanySettingsForm> form;
};

} // namespace

TEST_F(CompanySettingsFormTest, NewInstallShowsEmptyLockedFieldsAndTheFirstSaveCreatesTheRow)
{
    openForm();
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("companyTitle"))->text(), QStringLiteral("Informations Entreprise"));
    EXPECT_EQ(button(QStringLiteral("editCompanyButton"))->text(), QStringLiteral("Modifier"));
    EXPECT_TRUE(isViewing());
    // Nothing is stored yet, so the load succeeds without a record and every field stays empty.
    EXPECT_EQ(shown(), CompanyTexts{});
    QStringList labels;
    for (AppFormField *field : fields()) {
        labels << field->label();
    }
    EXPECT_EQ(labels, QStringList({QStringLiteral("Raison sociale"), QStringLiteral("Telephone"), QStringLiteral("Boite postale"),
                                   QStringLiteral("Adresse"), QStringLiteral("Ville"), QStringLiteral("Pays"), QStringLiteral("Email")}));
    // A locked field takes no typing.
    QTest::keyClicks(body()->nameInput()->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(body()->nameInput()->text(), QString());

    startEditing();
    EXPECT_TRUE(isEditing());
    EXPECT_TRUE(button(QStringLiteral("saveButton"))->text().contains(QStringLiteral("Valider")));
    type(daloa);
    saveAndWait();

    EXPECT_EQ(noticeText(), QStringLiteral("Informations sauvegardees"));
    EXPECT_EQ(AppNotice::current(form.get())->kind(), AppNotice::Kind::Success);
    EXPECT_TRUE(isViewing());
    // The fields now show what was read back after the save, in agreement with the row checked
    // next.
    EXPECT_EQ(shown(), daloa);
    ASSERT_TRUE(storedRow().has_value());
    EXPECT_EQ(textsOf(*storedRow()), daloa);
    EXPECT_FALSE(storedRow()->logoPath.has_value());
}

TEST_F(CompanySettingsFormTest, SavingTwiceKeepsOneRowWithTheSecondValues)
{
    storeDirectly(daloa);
    openForm();
    EXPECT_EQ(shown(), daloa);
    EXPECT_TRUE(isViewing());

    CompanyTexts second = daloa;
    second.name = QStringLiteral("Coopérative de Vavoua");
    second.city = QStringLiteral("Vavoua");
    // The first round saves the values already stored, the second changes name and city: neither
    // may add a row.
    for (const CompanyTexts &texts : {daloa, second}) {
        startEditing();
        type(texts);
        saveAndWait();
    }

    EXPECT_EQ(shown(), second);
    EXPECT_EQ(textsOf(*storedRow()), second);
    // Counted over a separate raw connection, since getCompanySettings returns one record at most
    // and would not reveal a second row.
    EXPECT_EQ(RawDatabaseFile(databasePath).scalar(QStringLiteral("SELECT count(*) FROM company_settings")).toLongLong(), 1);
}

// The phone is the form's only rule: ten digits beginning with 01, 05 or 07. A refused number
// shows its message under the field, stores nothing and keeps the form open as typed.
TEST_F(CompanySettingsFormTest, PhoneRulesDecideWhetherTheSaveGoesThrough)
{
    struct PhoneCase {
        QString phone;
        QString message; // empty: accepted
    };
    const PhoneCase cases[] = {
        {QString(), QStringLiteral("Le numéro de téléphone est obligatoire")},
        {QStringLiteral("0601020304"), QStringLiteral("Numéro de téléphone invalide")},
        {QStringLiteral("0201020304"), QStringLiteral("Numéro de téléphone invalide")},
        {QStringLiteral("07010"), QStringLiteral("Numéro de téléphone invalide")},
        {QStringLiteral("0701020304"), QString()},
        {QStringLiteral("0101020304"), QString()},
        {QStringLiteral("0501020304"), QString()},
    };
    storeDirectly(daloa);
    openForm();
    // All cases share one form, so each round must end in viewing mode: accepted numbers get there
    // by saving, refused ones by cancelling.
    for (const PhoneCase &phoneCase : cases) {
        SCOPED_TRACE(phoneCase.phone.toStdString());
        CompanyTexts typed = daloa;
        typed.phone = phoneCase.phone;
        // Makes the name differ from case to case, for example "Essai 0601020304", so a save that
        // should not have happened would show in the stored name.
        typed.name = QStringLiteral("Essai ") + phoneCase.phone;
        startEditing();
        type(typed);
        if (phoneCase.message.isEmpty()) {
            saveAndWait();
            EXPECT_EQ(body()->phoneInput()->errorText(), QString());
            EXPECT_TRUE(isViewing());
            EXPECT_EQ(textsOf(*storedRow()), typed);
            continue;
        }
        const QString storedName = storedRow()->name;
        // A notice from earlier may still be on show, so the test compares pointers instead of
        // expecting none.
        AppNotice *before = AppNotice::current(form.get());
        QSignalSpy saves(form->updateSettingsCubit(), &CubitBase::stateChanged);
        button(QStringLiteral("saveButton"))->click();
        // Lets queued events run first; otherwise a save started a moment later would escape the
        // checks below.
        QCoreApplication::processEvents();
        EXPECT_EQ(body()->phoneInput()->errorText(), phoneCase.message);
        EXPECT_TRUE(body()->phoneInput()->findChild<QLabel *>(QStringLiteral("fieldError"))->isVisible());
        // No state change at all: the refusal comes before the cubit is called, not as a failed
        // save.
        EXPECT_EQ(saves.count(), 0);
        EXPECT_EQ(AppNotice::current(form.get()), before);
        EXPECT_TRUE(isEditing());
        EXPECT_EQ(shown(), typed);
        EXPECT_EQ(storedRow()->name, storedName);
        // Brings the form back to viewing for the next case, and must clear the message as well.
        button(QStringLiteral("cancelButton"))->click();
        EXPECT_EQ(body()->phoneInput()->errorText(), QString());
    }
}

// What the keyboard can put into the phone field: digits only, ten at most.
TEST_F(CompanySettingsFormTest, PhoneFieldKeepsDigitsOnlyAndTenAtMost)
{
    // Each pair holds the keys pressed and the text kept. "07a0b1-0 2.03+04" loses its letters,
    // signs and space and gives 0701020304; twelve digits are cut to the first ten; keys without
    // any digit leave the field empty.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("0701020304"), QStringLiteral("0701020304")},
        {QStringLiteral("07a0b1-0 2.03+04"), QStringLiteral("0701020304")},
        {QStringLiteral("070102030405"), QStringLiteral("0701020304")},
        {QStringLiteral("abc +()"), QString()},
    };
    openForm();
    startEditing();
    for (const auto &[keys, kept] : cases) {
        // Emptied each time, because a field still holding ten digits would refuse the keys of the
        // next case.
        body()->phoneInput()->setText(QString());
        QTest::keyClicks(body()->phoneInput()->lineEdit(), keys);
        EXPECT_EQ(body()->phoneInput()->text(), kept) << keys.toStdString();
    }
}

// Spaces around every value are dropped before storing, and the form then shows the stored values,
// also when the stored record comes back unchanged (the same values saved within the same second).
TEST_F(CompanySettingsFormTest, ValuesAreStoredAndShownTrimmed)
{
    openForm();
    // Mixes spaces before, after and on both sides, and a leading tab. The phone has none; every
    // value must come out equal to daloa.
    const CompanyTexts padded{QStringLiteral("  Coopérative de Daloa "), QStringLiteral("0701020304"),
                              QStringLiteral("\tBP 12  "),              QStringLiteral(" Route de Gagnoa"),
                              QStringLiteral("Daloa   "),               QStringLiteral("  Côte d'Ivoire  "),
                              QStringLiteral(" contact@coop.ci ")};
    bool savedWithinTheSameSecond = false;
    // Two saves in a row may fall on either side of a second, so up to five are tried. The first
    // never counts, as no row exists before it; one match among the others is enough.
    for (int attempt = 0; attempt < 5 && !savedWithinTheSameSecond; ++attempt) {
        const std::optional<CompanySetting> before = storedRow();
        startEditing();
        type(padded);
        saveAndWait();
        EXPECT_EQ(textsOf(*storedRow()), daloa);
        EXPECT_EQ(shown(), daloa);
        // Compares whole rows, not just the seven texts, so it holds only if the save left every
        // column as it was.
        savedWithinTheSameSecond = before && *before == *storedRow();
    }
    EXPECT_TRUE(savedWithinTheSameSecond) << "every save fell in a new second; the unchanged reload was not seen";
}

TEST_F(CompanySettingsFormTest, CancelBringsBackTheStoredValuesAndLocksTheFields)
{
    storeDirectly(daloa);
    openForm();
    startEditing();
    body()->nameInput()->setText(QStringLiteral("Autre nom"));
    body()->phoneInput()->setText(QStringLiteral("06"));
    // Two digits break the phone rule, so nothing is saved and the form is still in editing mode
    // when the cancel comes.
    button(QStringLiteral("saveButton"))->click(); // refused: an error shows under the phone
    button(QStringLiteral("cancelButton"))->click();

    EXPECT_TRUE(isViewing());
    EXPECT_EQ(shown(), daloa);
    EXPECT_EQ(body()->phoneInput()->errorText(), QString());
    EXPECT_EQ(textsOf(*storedRow()), daloa);
}

// With no stored record there is nothing to put back: cancelling locks the fields but leaves their
// text, unlike the case above where the stored values return.
TEST_F(CompanySettingsFormTest, CancelWithNothingEverLoadedKeepsTheTypedText)
{
    openForm();
    startEditing();
    body()->cityInput()->setText(QStringLiteral("Daloa"));
    button(QStringLiteral("cancelButton"))->click();

    EXPECT_TRUE(isViewing());
    EXPECT_EQ(body()->cityInput()->text(), QStringLiteral("Daloa"));
    EXPECT_FALSE(storedRow().has_value());
}

// The form has no logo field: a logo stored by other means survives every save.
TEST_F(CompanySettingsFormTest, SavingKeepsTheStoredLogo)
{
    const QString logo = QStringLiteral("/srv/tarvelo/logo coopérative.png");
    storeDirectly(daloa, logo);
    // Taken before the save, to prove afterwards that the same row was updated and not replaced by
    // a new one.
    const qint64 id = storedRow()->id;
    openForm();
    startEditing();
    body()->nameInput()->setText(QStringLiteral("Nouveau nom"));
    saveAndWait();

    const std::optional<CompanySetting> row = storedRow();
    EXPECT_EQ(row->name, QStringLiteral("Nouveau nom"));
    EXPECT_EQ(row->logoPath, std::optional<QString>(logo));
    EXPECT_EQ(row->id, id);
    // The body holds on to the loaded record, including the logo that none of its fields shows.
    EXPECT_EQ(body()->keptRecord()->logoPath, std::optional<QString>(logo));
}

// While the save waits on the database, the form says so and takes no second save nor a cancel.
TEST_F(CompanySettingsFormTest, WhileSavingValiderIsDisabledAndAnnulerDoesNothing)
{
    storeDirectly(daloa);
    openForm();
    auto *indicator = form->findChild<LoadingWidget *>(QStringLiteral("companySavingIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->isVisible());
    startEditing();
    body()->nameInput()->setText(QStringLiteral("Pendant la sauvegarde"));

    // Another program holds the file's write lock: the save waits on it.
    RawDatabaseFile otherProgram(databasePath);
    // From here until the COMMIT below, SQLite keeps other connections from writing, which holds
    // the save in its loading state long enough to be looked at.
    otherProgram.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    button(QStringLiteral("saveButton"))->click();
    ASSERT_EVENTUALLY(form->updateSettingsCubit()->is<UpdateCompanySettingsLoading>(), timeout);
    EXPECT_TRUE(body()->isSaving());
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_FALSE(button(QStringLiteral("saveButton"))->isEnabled());
    // This click must be ignored: the form stays in editing mode and keeps the typed name.
    button(QStringLiteral("cancelButton"))->click();
    EXPECT_TRUE(isEditing());
    EXPECT_EQ(body()->nameInput()->text(), QStringLiteral("Pendant la sauvegarde"));
    // Releases the lock. It has to come before the next wait, because the save cannot succeed
    // while the lock is held.
    otherProgram.execute(QStringLiteral("COMMIT"));

    ASSERT_EVENTUALLY(form->updateSettingsCubit()->is<UpdateCompanySettingsSuccess>(), timeout);
    ASSERT_EVENTUALLY(loaded() && body()->isVisible(), timeout);
    EXPECT_FALSE(indicator->isVisible());
    // The button is hidden in viewing mode, but it must be enabled again for the next edit.
    EXPECT_TRUE(button(QStringLiteral("saveButton"))->isEnabled());
    EXPECT_TRUE(isViewing());
    EXPECT_EQ(storedRow()->name, QStringLiteral("Pendant la sauvegarde"));
}

// A refused save is told in red with the database's own words, shown as written; the form stays
// open with what the user typed.
TEST_F(CompanySettingsFormTest, FailedSaveIsToldAndKeepsTheTypedValues)
{
    storeDirectly(daloa);
    openForm();
    // The row stored above turns the save into an UPDATE, which fires this trigger and aborts with
    // the markup as its message. Single quotes in the markup are doubled so that they do not end
    // the SQL string.
    RawDatabaseFile(databasePath)
        .execute(QStringLiteral("CREATE TRIGGER refuse_save BEFORE UPDATE ON company_settings BEGIN SELECT RAISE(ABORT, '%1'); END")
                     .arg(QString(markupFromOutside).replace(QLatin1Char('\''), QStringLiteral("''"))));
    startEditing();
    CompanyTexts typed = daloa;
    typed.name = QStringLiteral("Refusé");
    type(typed);
    // What the failed save prints is caught, to keep it out of the test output.
    testing::internal::CaptureStdout();
    button(QStringLiteral("saveButton"))->click();
    ASSERT_EVENTUALLY(form->updateSettingsCubit()->is<UpdateCompanySettingsFailed>(), timeout);
    testing::internal::GetCapturedStdout();

    AppNotice *notice = AppNotice::current(form.get());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->kind(), AppNotice::Kind::Error);
    // The notice adds its own prefix and must show the markup in the database message as plain
    // characters.
    EXPECT_TRUE(showsAsWritten(notice, QStringLiteral("Erreur: ") + markupFromOutside));
    EXPECT_TRUE(isEditing());
    EXPECT_FALSE(body()->isSaving());
    EXPECT_TRUE(button(QStringLiteral("saveButton"))->isEnabled());
    EXPECT_EQ(shown(), typed);
    // The aborted update left the old row in place, while the fields still hold the refused name.
    EXPECT_EQ(textsOf(*storedRow()), daloa);
}

TEST_F(CompanySettingsFormTest, FailedLoadShowsTheErrorInPlaceOfTheForm)
{
    const QString path = dir.filePath(QStringLiteral("broken.db"));
    ASSERT_TRUE(writeNotADatabaseFile(path));
    // Replaces the fixture's good database before the form is built, so its very first load fails.
    useDatabase(path);
    testing::internal::CaptureStdout();
    openForm();
    testing::internal::GetCapturedStdout();

    ASSERT_TRUE(form->getSettingsCubit()->is<GetCompanySettingsFailure>());
    auto *error = form->findChild<QLabel *>(QStringLiteral("companyErrorText"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(showsAsWritten(error, QStringLiteral("Erreur: ") + form->getSettingsCubit()->as<GetCompanySettingsFailure>()->failure.message()));
    // The comparison above would also pass with an empty message; this one demands some text after
    // the prefix.
    EXPECT_GT(error->text().size(), QStringLiteral("Erreur: ").size());
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->styleSheet().contains(QStringLiteral("#d32f2f"), Qt::CaseInsensitive));
    EXPECT_FALSE(body()->isVisible());
}

// Any text goes into the free fields and comes back exactly as typed.
TEST_F(CompanySettingsFormTest, AnyUnicodeTextIsStoredAndShownAsTyped)
{
    // Covers a long accented name, both kinds of quotation marks, script tags, markup and an emoji
    // that takes two QChars. Only the phone is an ordinary value, as it alone has a rule to meet.
    const CompanyTexts unusual{QString(500, QChar(0x00E9)), QStringLiteral("0501020304"), QStringLiteral("B.P. « 12 » \"nord\""),
                               QStringLiteral("<script>alert('x')</script>"), QStringLiteral("Yamoussoukro 🌾 ŒÆ"),
                               markupFromOutside, QStringLiteral("l'équipe+\"test\"@coop.ci")};
    openForm();
    startEditing();
    type(unusual);
    // Checked before saving as well, so a loss in the widgets can be told from a loss in the
    // database.
    EXPECT_EQ(shown(), unusual);
    saveAndWait();

    EXPECT_EQ(noticeText(), QStringLiteral("Informations sauvegardees"));
    EXPECT_EQ(textsOf(*storedRow()), unusual);
    EXPECT_EQ(shown(), unusual);
    EXPECT_EQ(body()->nameInput()->text().size(), 500);
}

TEST_F(CompanySettingsFormTest, LeavingTheTabClosesItsStateHolders)
{
    openForm();
    // The spies are attached while the cubits exist and keep their counts after the form has gone.
    // Each cubit must report its closing exactly once.
    QSignalSpy getClosed(form->getSettingsCubit(), &CubitBase::closed);
    QSignalSpy updateClosed(form->updateSettingsCubit(), &CubitBase::closed);
    form.reset();
    EXPECT_EQ(getClosed.count(), 1);
    EXPECT_EQ(updateClosed.count(), 1);
}
