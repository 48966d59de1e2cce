/*
 * Checks the producers' table model without a view: what its cells read, which producer it gives
 * for a row, and that replacing the rows keeps it a consistent Qt model. Each test passes whole
 * lists to setFarmers(), which replaces the rows held before. In one test Qt's model tester
 * watches these changes, while a message handler installed for that test collects its warnings so
 * that they can fail it.
 */
#include "features/clients/presentation/farmers_table_model.h"

#include "support/plain_text.h"

#include <QAbstractItemModelTester>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Leaving out phone or address makes it absent, while passing QString() makes it present but
// empty. The cells show the two differently, so the tests must be able to build both.
FarmerEntity farmer(qint64 id, const QString &name, std::optional<QString> phone = std::nullopt, std::optional<QString> address = std::nullopt)
{
    FarmerEntity entity;
    entity.id = id;
    entity.name = name;
    entity.phone = std::move(phone);
    entity.address = std::move(address);
    return entity;
}

// Every complaint of QAbstractItemModelTester, which reports them as warnings of its category.
class ModelTesterComplaints {
public:
    ModelTesterComplaints() : _previous(qInstallMessageHandler(&ModelTesterComplaints::handle)) { _current = this; }
    ~ModelTesterComplaints()
    {
        // The earlier handler is put back before `_current` is cleared; in the other order, a
        // message arriving in between would be dropped.
        qInstallMessageHandler(_previous);
        _current = nullptr;
    }

    const QStringList &all() const { return _complaints; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Only the model tester's category is collected. Other messages go on to the earlier
        // handler, so they still reach the log.
        if (_current && qstrcmp(context.category, "qt.modeltest") == 0) {
            _current->_complaints << message;
        } else if (_current && _current->_previous) {
            _current->_previous(type, context, message);
        }
    }

    // Qt takes a plain function as its handler, with no place for an object, so the static handler
    // finds its collector here. There is one slot, so only one collector may live at a time.
    static inline ModelTesterComplaints *_current = nullptr;
    QtMessageHandler _previous;
    QStringList _complaints;
};

QStringList names(const FarmersTableModel &model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        shown << model.index(row, FarmersTableModel::NameColumn).data().toString();
    }
    return shown;
}

} // namespace

TEST(FarmersTableModelTest, StaysAConsistentModelWhileRowsAreSetReplacedAndRemoved)
{
    // Declared first, so it listens before the tester attaches and is destroyed after the tester
    // and the model.
    ModelTesterComplaints complaints;
    FarmersTableModel model;
    // In Warning mode an inconsistency is logged and the run goes on, which lets the check at the
    // end list every complaint at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    // The row count goes from 0 to 2, then 1, then 0, so the tester sees the model grow, shrink
    // and empty.
    model.setFarmers({farmer(1, QStringLiteral("Awa")), farmer(2, QStringLiteral("Koné"), QStringLiteral("0701"))});
    EXPECT_EQ(model.rowCount(), 2);
    model.setFarmers({farmer(3, QStringLiteral("Yao"), std::nullopt, QStringLiteral("Daloa"))});
    EXPECT_EQ(names(model), QStringList{QStringLiteral("Yao")});
    model.setFarmers({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 4);

    EXPECT_TRUE(complaints.all().isEmpty()) << complaints.all().join(QLatin1Char('\n')).toStdString();
}

// What each cell reads: texts as written (markup and accents untouched), "-" for an absent phone
// or address, an empty string kept empty, nothing under the action buttons.
TEST(FarmersTableModelTest, CellsReadTheProducerAsWrittenWithDashesForAbsentFields)
{
    struct Case {
        const char *what;
        FarmerEntity farmer;
        QStringList cells;
    };
    const Case cases[] = {
        {"markup", farmer(1, markupFromOutside, QStringLiteral("<a href=\"tel:07\">07</a>"), QStringLiteral("<i>Bouaké</i>")),
         {markupFromOutside, QStringLiteral("<a href=\"tel:07\">07</a>"), QStringLiteral("<i>Bouaké</i>")}},
        {"accents", farmer(2, QStringLiteral("Adjoua N'Guessan-Kouamé"), QStringLiteral("07 01 02 03 04"), QStringLiteral("Yamoussoukro, quartier Habitat")),
         {QStringLiteral("Adjoua N'Guessan-Kouamé"), QStringLiteral("07 01 02 03 04"), QStringLiteral("Yamoussoukro, quartier Habitat")}},
        {"absent", farmer(3, QStringLiteral("Awa")), {QStringLiteral("Awa"), QStringLiteral("-"), QStringLiteral("-")}},
        {"empty", farmer(4, QStringLiteral("Yao"), QString(), QString()), {QStringLiteral("Yao"), QString(), QString()}},
    };
    for (const Case &c : cases) {
        FarmersTableModel model;
        model.setFarmers({c.farmer});
        QStringList cells;
        for (int column : {FarmersTableModel::NameColumn, FarmersTableModel::PhoneColumn, FarmersTableModel::AddressColumn}) {
            cells << model.index(0, column).data().toString();
        }
        EXPECT_EQ(cells, c.cells) << c.what;
        // An invalid value, not just an empty text: toString() would read the same for both.
        EXPECT_FALSE(model.index(0, FarmersTableModel::ActionsColumn).data().isValid()) << c.what;
        EXPECT_EQ(model.farmerAt(0), c.farmer) << c.what;
    }
}

TEST(FarmersTableModelTest, ReloadAfterADeleteDropsOnlyThatRow)
{
    FarmersTableModel model;
    model.setFarmers({farmer(1, QStringLiteral("Awa")), farmer(2, QStringLiteral("Koné")), farmer(3, QStringLiteral("Yao"))});
    model.setFarmers({farmer(1, QStringLiteral("Awa")), farmer(3, QStringLiteral("Yao"))});

    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(names(model), QStringList({QStringLiteral("Awa"), QStringLiteral("Yao")}));
    // Koné's row is gone, so Yao moves from row 2 to row 1 and row 2 no longer exists. A row
    // number is therefore good only until the next setFarmers(), while the id stays with the
    // producer.
    EXPECT_EQ(model.farmerAt(1).id, 3);
    EXPECT_FALSE(model.index(2, FarmersTableModel::NameColumn).isValid());
}
