/*
 * Drives the product dialog as a user would, by filling its inputs and clicking its save button,
 * and records each product handed to the save callback. A refused form is seen as an empty record
 * with a message, an accepted one as a single product and a dialog that goes away. That removal
 * waits for the event loop, so tests read the dialog straight after saving, before events run. The
 * tests cover typed input, defaults, editing and unusual text.
 */
#include "core/common/app_notice.h"
#include "core/common/app_text_input.h"
#include "features/products/presentation/widgets/product_form_dialog.h"

#include "support/eventually.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int timeout = 5000;

// One product dialog with its save action recorded.
class ProductFormDialogTest : public ::testing::Test {
protected:
    // The test owns the dialog, and this only overwrites the pointer: an earlier dialog must be
    // gone before the next call, or it leaks.
    void open(std::optional<ProductEntity> product = std::nullopt)
    {
        dialog = new ProductFormDialog(std::move(product), [this](ProductEntity entity) { saved.push_back(std::move(entity)); });
        dialog->show();
    }
    // The pointer turns null when the dialog deletes itself, and deleting null does nothing, so
    // this works for open and closed dialogs alike.
    void TearDown() override { delete dialog.data(); }

    void fill(const QString &name, const QString &price, const QString &unit = QStringLiteral("kg"))
    {
        dialog->nameInput()->setText(name);
        dialog->priceInput()->setText(price);
        dialog->unitInput()->setText(unit);
    }
    // The button is found by its object name, so renaming it in the dialog would make this
    // dereference null.
    void save() { dialog->findChild<QAbstractButton *>(QStringLiteral("saveButton"))->click(); }
    QString notice() const
    {
        // An absent dialog and an absent notice both read as an empty text.
        AppNotice *shown = dialog ? AppNotice::current(dialog) : nullptr;
        return shown ? shown->text() : QString();
    }

    QPointer<ProductFormDialog> dialog;
    std::vector<ProductEntity> saved;
};

// One typed form and its result. The price error belongs to the price field and the notice to the
// whole dialog, so a form can raise both.
struct SaveCase {
    const char *name;
    const char *price;
    const char *unit;
    std::optional<double> savedPrice; // for a saved product
    const char *savedUnit;            // null: nothing is saved
    const char *priceError;
    const char *notice;
};

} // namespace

TEST_F(ProductFormDialogTest, SavesOrRefusesEachTypedForm)
{
    // A blank unit falls back to kg, outer spaces are dropped, and a comma works as decimal sign:
    // \"12,5\" gives 12.5. The last row has two faults and must report both at once, not stop at
    // the first.
    const SaveCase cases[] = {
        {"", "", "kg", std::nullopt, nullptr, "", "Le nom du produit est requis"},
        {"    ", "12", "kg", std::nullopt, nullptr, "", "Le nom du produit est requis"},
        {"  Cacao ", "", "", std::nullopt, "kg", "", ""},
        {"Cacao", "", "  ", std::nullopt, "kg", "", ""},
        {"Cacao", "12,5", " tonne ", 12.5, "tonne", "", ""},
        {"Cacao", "12.5", "kg", 12.5, "kg", "", ""},
        {"Cacao", " 1500 ", "kg", 1500.0, "kg", "", ""},
        {"Cacao", "0", "kg", 0.0, "kg", "", ""},
        {"Cacao", "-0", "kg", 0.0, "kg", "", ""},
        {"Cacao", "abc", "kg", std::nullopt, nullptr, "Prix invalide", ""},
        {"Cacao", "12,5.3", "kg", std::nullopt, nullptr, "Prix invalide", ""},
        {"Cacao", "-3", "kg", std::nullopt, nullptr, "Valeur negative interdite", ""},
        {"Cacao", "-0,01", "kg", std::nullopt, nullptr, "Valeur negative interdite", ""},
        {"", "abc", "kg", std::nullopt, nullptr, "Prix invalide", "Le nom du produit est requis"},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(std::string("name \"") + c.name + "\", price \"" + c.price + "\", unit \"" + c.unit + "\"");
        saved.clear();
        open();
        fill(QString::fromUtf8(c.name), QString::fromUtf8(c.price), QString::fromUtf8(c.unit));
        save();
        EXPECT_EQ(dialog->priceInput()->errorText(), QString::fromUtf8(c.priceError));
        EXPECT_EQ(notice(), QString::fromUtf8(c.notice));
        if (c.savedUnit) {
            ASSERT_EQ(saved.size(), 1u);
            // Each accepted row types this name, once with spaces around it.
            EXPECT_EQ(saved.front().name, QStringLiteral("Cacao"));
            EXPECT_EQ(saved.front().unitPrice, c.savedPrice);
            // The comparison above cannot see this, because -0.0 equals 0.0; only the sign bit
            // tells what typing \"-0\" left behind.
            EXPECT_FALSE(saved.front().unitPrice && std::signbit(*saved.front().unitPrice)); // no "-0.00" in the list
            EXPECT_EQ(saved.front().unit, QString::fromUtf8(c.savedUnit));
            EXPECT_FALSE(saved.front().id.has_value());
            EXPECT_TRUE(saved.front().isActive);
            // Waits for the dialog to be deleted, which also clears the way for the next case to
            // open one.
            ASSERT_EVENTUALLY(!dialog, timeout); // closed at once
        } else {
            EXPECT_TRUE(saved.empty());
            // Gives a close that is still queued the chance to happen; without it the dialog would
            // look open in either case.
            QCoreApplication::processEvents();
            ASSERT_TRUE(dialog);
            EXPECT_TRUE(dialog->isVisible());
            delete dialog.data();
        }
    }
}

TEST_F(ProductFormDialogTest, CorrectedPriceClearsItsMessageAndSaves)
{
    open();
    fill(QStringLiteral("Cacao"), QStringLiteral("douze"));
    save();
    EXPECT_EQ(dialog->priceInput()->errorText(), QStringLiteral("Prix invalide"));
    dialog->priceInput()->setText(QStringLiteral("12"));
    save();
    // The refused attempt saved nothing, so the second is the only entry.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front().unitPrice, std::optional<double>(12.0));
    EXPECT_EQ(dialog->priceInput()->errorText(), QString());
}

TEST_F(ProductFormDialogTest, NewProductStartsEmptyInKgAndActive)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Nouveau produit"));
    EXPECT_TRUE(dialog->findChild<QAbstractButton *>(QStringLiteral("saveButton"))->text().contains(QStringLiteral("Créer")));
    EXPECT_EQ(dialog->nameInput()->label(), QStringLiteral("Nom du produit *"));
    EXPECT_EQ(dialog->unitInput()->label(), QStringLiteral("Unité (kg, tonne, etc.)"));
    EXPECT_EQ(dialog->nameInput()->text(), QString());
    EXPECT_EQ(dialog->codeInput()->text(), QString());
    EXPECT_EQ(dialog->priceInput()->text(), QString());
    EXPECT_EQ(dialog->unitInput()->text(), QStringLiteral("kg"));
    EXPECT_EQ(dialog->activeBox()->text(), QStringLiteral("Produit actif"));
    EXPECT_TRUE(dialog->activeBox()->isChecked());
}

TEST_F(ProductFormDialogTest, EditingShowsTheProductAndKeepsItsIdentity)
{
    // A whole price keeps one decimal when shown, 0.1 appears without rounding digits, and no
    // price leaves the field empty, not at zero.
    const std::pair<std::optional<double>, QString> prices[] = {
        {500.0, QStringLiteral("500.0")}, {12.75, QStringLiteral("12.75")}, {0.1, QStringLiteral("0.1")}, {std::nullopt, QString()}};
    for (const auto &[price, shown] : prices) {
        ProductEntity stored;
        stored.id = 7;
        stored.name = QStringLiteral("Cacao");
        stored.unitPrice = price;
        // Unit and active state differ from the defaults of a new product, so a form that ignored
        // the stored values would fail.
        stored.unit = QStringLiteral("tonne");
        stored.isActive = false;
        stored.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
        stored.updatedAt = QDateTime::fromSecsSinceEpoch(1700000500);
        saved.clear();
        open(stored);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Modifier le produit"));
        EXPECT_TRUE(dialog->findChild<QAbstractButton *>(QStringLiteral("saveButton"))->text().contains(QStringLiteral("Modifier")));
        EXPECT_EQ(dialog->priceInput()->text(), shown);
        EXPECT_EQ(dialog->codeInput()->text(), QString());
        EXPECT_EQ(dialog->unitInput()->text(), QStringLiteral("tonne"));
        EXPECT_FALSE(dialog->activeBox()->isChecked());

        // Saved untouched, the product comes back as it was.
        save();
        ASSERT_EQ(saved.size(), 1u);
        // Compares the whole product, including the id and both times, which the form does not
        // show but must carry through.
        EXPECT_EQ(saved.front(), stored);
        delete dialog.data();
    }
}

TEST_F(ProductFormDialogTest, AnyTextIsTakenAsWritten)
{
    // None of these begins or ends with a space, so the trimming of names and units leaves them as
    // they are.
    const QString texts[] = {QString(500, QChar(0x00E9)), QStringLiteral("Café « spécial » \"n°1\" l'été"),
                             QStringLiteral("<script>alert(1)</script>")};
    for (const QString &text : texts) {
        saved.clear();
        open();
        dialog->nameInput()->setText(text);
        // Set one by one, since fill() does not touch the code. The price stays empty, which is
        // allowed.
        dialog->codeInput()->setText(text);
        dialog->unitInput()->setText(text);
        save();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved.front().name, text);
        EXPECT_EQ(saved.front().code, std::optional<QString>(text));
        EXPECT_EQ(saved.front().unit, text);
        delete dialog.data();
    }
}
