/*
 * Runs the product repository, its local data source and a real SQLite file together, with only
 * one test swapping in a store that throws. Tests write through the repository and then read
 * either through it or straight from the database, which tells a wrong row from a wrong mapping.
 * Each test gets its own temporary directory and so starts with an empty table. The later tests
 * follow errors from their source to the failure the caller sees and to the text printed on the
 * way.
 */
#include "core/database/app_database.h"
#include "features/products/data/datasources/product_local_data_source.h"
#include "features/products/data/repositories/product_repository.h"

#include "support/not_a_database_file.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Leaves the id and the code unset, as for a product that has not been stored yet.
ProductEntity newProduct(const QString &name, std::optional<double> price = std::nullopt, bool active = true)
{
    ProductEntity product;
    product.name = name;
    product.unitPrice = price;
    product.isActive = active;
    return product;
}

class ProductChainTest : public ::testing::Test {
protected:
    // Blocks on the coroutine while events keep running. It takes the value without looking for a
    // failure, so it is only for calls that are expected to succeed.
    QList<ProductEntity> products() { return QCoro::waitFor(repository.getProducts()).value(); }
    // A failed assertion leaves this helper but not the test, which goes on and fails at its next
    // check of the rows.
    void create(const ProductEntity &product) { ASSERT_FALSE(QCoro::waitFor(repository.createProduct(product)).failure()); }

    // Members are built in this order and destroyed in reverse: the database needs the directory's
    // path, and the repository needs the database. With the directory first, the fixture drops its
    // hold on the database before the files are removed.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
    ProductRepository repository{std::make_shared<ProductLocalDataSource>(database)};
};

// A store whose own code fails: not a database error, so nothing wraps it into a storage error.
class BrokenProductStore : public IProductLocalDataSource {
public:
    QCoro::Task<QList<ProductEntity>> getProducts() override
    {
        throw std::logic_error("row mapping went wrong");
        // Never reached, but it makes the function a coroutine. The exception is then kept in the
        // task and thrown to whoever awaits it, and not out of the call itself.
        co_return {};
    }
    QCoro::Task<> createProduct(ProductEntity) override { co_return; }
    QCoro::Task<> updateProduct(ProductEntity) override { co_return; }
    QCoro::Task<> deleteProduct(qint64) override { co_return; }
};

} // namespace

TEST_F(ProductChainTest, CreatedProductIsStoredWithItsFieldsAndListedFromItsRow)
{
    ProductEntity cocoa = newProduct(QStringLiteral("Cacao"), 1500.0);
    cocoa.code = QStringLiteral("CAC");
    cocoa.unit = QStringLiteral("tonne");
    create(cocoa);
    create(newProduct(QStringLiteral("Café")));

    // Read past the repository, so that the stored columns are checked without the mapping back to
    // entities.
    const QList<Product> rows = QCoro::waitFor(database->getAllProducts());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).code, std::optional<QString>(QStringLiteral("CAC")));
    EXPECT_EQ(rows.at(0).unitPrice, std::optional<double>(1500.0));
    EXPECT_EQ(rows.at(0).unit, QStringLiteral("tonne"));
    // The second product gave only a name: the missing code and price must be stored as null and
    // not as empty text or zero, while the unit and the sync status have defaults.
    EXPECT_FALSE(rows.at(1).code.has_value());
    EXPECT_FALSE(rows.at(1).unitPrice.has_value());
    EXPECT_EQ(rows.at(1).unit, QStringLiteral("kg"));
    EXPECT_EQ(rows.at(1).syncStatus, QStringLiteral("pending"));
    EXPECT_FALSE(rows.at(1).remoteId.has_value());

    const QList<ProductEntity> listed = products();
    ASSERT_EQ(listed.size(), 2);
    // The id and the creation time are set on storing, so they are copied into the expected
    // product before the two are compared whole.
    cocoa.id = rows.at(0).id;
    cocoa.createdAt = rows.at(0).createdAt;
    EXPECT_EQ(listed.at(0), cocoa);
    EXPECT_FALSE(listed.at(0).updatedAt.has_value());
}

TEST_F(ProductChainTest, ListIsInTableOrderWithInactiveProductsIncluded)
{
    // Neither creation order nor id order is alphabetical here: a list sorted by name would put
    // Anacarde first and fail.
    create(newProduct(QStringLiteral("Cacao")));
    create(newProduct(QStringLiteral("Hévéa"), std::nullopt, false));
    create(newProduct(QStringLiteral("Anacarde")));
    const QList<ProductEntity> listed = products();
    ASSERT_EQ(listed.size(), 3);
    EXPECT_LT(*listed.at(0).id, *listed.at(1).id);
    EXPECT_LT(*listed.at(1).id, *listed.at(2).id);
    EXPECT_EQ(listed.at(1).name, QStringLiteral("Hévéa"));
    EXPECT_FALSE(listed.at(1).isActive);
}

TEST_F(ProductChainTest, UpdateWritesTheEditedFieldsAndKeepsTheRest)
{
    // Inserted directly, because a product created through the repository has no remote id and is
    // pending. These two values differ from the defaults, so an update that reset them would be
    // noticed.
    ProductsCompanion row;
    row.remoteId = std::optional<QString>(QStringLiteral("r-9"));
    row.name = QStringLiteral("Cacao");
    row.code = std::optional<QString>(QStringLiteral("CAC"));
    row.unitPrice = std::optional<double>(1000.0);
    row.syncStatus = QStringLiteral("synced");
    const qint64 id = QCoro::waitFor(database->insertProduct(row));
    const Product before = *QCoro::waitFor(database->getProductById(id));

    // Taken from the list so that it carries the id, without which the update is refused.
    ProductEntity edited = products().first();
    edited.name = QStringLiteral("Cacao grade 1");
    edited.code = std::nullopt;
    edited.unitPrice = 1250.5;
    edited.unit = QStringLiteral("sac");
    edited.isActive = false;
    // The second taken off leaves room for a time stored in whole seconds: an edit at 10:00:05.800
    // kept as 10:00:05 still comes after 10:00:04.800.
    const QDateTime editStart = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_FALSE(QCoro::waitFor(repository.updateProduct(edited)).failure());

    const Product after = *QCoro::waitFor(database->getProductById(id));
    EXPECT_EQ(after.name, QStringLiteral("Cacao grade 1"));
    EXPECT_FALSE(after.code.has_value());
    EXPECT_EQ(after.unitPrice, std::optional<double>(1250.5));
    EXPECT_EQ(after.unit, QStringLiteral("sac"));
    EXPECT_FALSE(after.isActive);
    ASSERT_TRUE(after.updatedAt.has_value());
    EXPECT_GE(*after.updatedAt, editStart);
    // From here on come the columns the edit must leave alone; the sync status too stays as it was
    // and does not go back to pending.
    EXPECT_EQ(after.remoteId, before.remoteId);
    EXPECT_EQ(after.syncStatus, QStringLiteral("synced"));
    EXPECT_EQ(after.createdAt, before.createdAt);
}

// Weighings keep the id and the price of a product that is deleted later: the link is not
// enforced, so the history stays as it was written.
TEST_F(ProductChainTest, DeletingAProductThatWeighingsReferToKeepsTheWeighings)
{
    create(newProduct(QStringLiteral("Cacao"), 1500.0));
    const qint64 productId = *products().first().id;
    WeighingsCompanion weighing;
    weighing.weighingCode = QStringLiteral("PES-0001");
    weighing.productId = std::optional<qint64>(productId);
    weighing.productPrice = std::optional<double>(1500.0);
    QCoro::waitFor(database->insertWeighing(weighing));

    EXPECT_FALSE(QCoro::waitFor(repository.deleteProduct(productId)).failure());

    EXPECT_TRUE(products().isEmpty());
    const QList<Weighing> weighings = QCoro::waitFor(database->getAllWeighings());
    ASSERT_EQ(weighings.size(), 1);
    EXPECT_EQ(weighings.first().productId, std::optional<qint64>(productId));
    EXPECT_EQ(weighings.first().productPrice, std::optional<double>(1500.0));
}

// The error table of the product chain: what each situation becomes once it reaches the caller.
TEST_F(ProductChainTest, ErrorsReachTheCallerAsFailures)
{
    EXPECT_EQ(QCoro::waitFor(repository.updateProduct(newProduct(QStringLiteral("Cacao")))).failure(),
              LocalStorageFailure(QStringLiteral("Product ID is required for update"), 400));
    // The refused update must not have inserted the product instead.
    EXPECT_TRUE(products().isEmpty());

    create(newProduct(QStringLiteral("Cacao")));
    const qint64 id = *products().first().id;
    EXPECT_FALSE(QCoro::waitFor(repository.deleteProduct(id)).failure());
    // The first deletion removed the row, so the second finds nothing and must say so, not pass as
    // a success.
    EXPECT_EQ(QCoro::waitFor(repository.deleteProduct(id)).failure(), LocalStorageFailure(QStringLiteral("Product not found"), 404));

    // The caller gets a failure without the exception's text, which goes to standard output only.
    // The capture has to start before the call to see it.
    testing::internal::CaptureStdout();
    ProductRepository broken(std::make_shared<BrokenProductStore>());
    EXPECT_EQ(QCoro::waitFor(broken.getProducts()).failure(), InternalFailure());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("row mapping went wrong"), std::string::npos);
}

TEST_F(ProductChainTest, DatabaseErrorsBecomeStorageFailuresWithTheirText)
{
    // A file that is not a database: every operation fails inside SQLite.
    const QString path = dir.filePath(QStringLiteral("garbage.db"));
    ASSERT_TRUE(writeNotADatabaseFile(path));
    // Hides the fixture's repository, whose database works.
    ProductRepository repository(std::make_shared<ProductLocalDataSource>(std::make_shared<AppDatabase>(path)));
    ProductEntity stored = newProduct(QStringLiteral("Cacao"));
    // With an id, the update gets past the check that answers 400 and reaches the database, where
    // it fails with 500 like the others.
    stored.id = 1;
    testing::internal::CaptureStdout();
    const std::optional<Failure> failures[] = {
        QCoro::waitFor(repository.getProducts()).failure(),
        QCoro::waitFor(repository.createProduct(newProduct(QStringLiteral("Cacao")))).failure(),
        QCoro::waitFor(repository.updateProduct(stored)).failure(),
        QCoro::waitFor(repository.deleteProduct(1)).failure(),
    };
    // Ends the capture before the assertions, so that one that returns early does not leave the
    // output captured.
    const std::string printed = testing::internal::GetCapturedStdout();
    for (const std::optional<Failure> &failure : failures) {
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), Failure::Kind::LocalStorage);
        EXPECT_EQ(failure->statusCode(), 500);
        EXPECT_FALSE(failure->message().isEmpty());
        EXPECT_NE(printed.find(failure->message().toStdString()), std::string::npos);
    }
}

// Any Unicode text goes in and comes back as written.
TEST_F(ProductChainTest, AnyTextIsStoredAsWritten)
{
    // The second text is 500 characters but 1000 bytes in UTF-8. The third would break a statement
    // built by joining strings, so it passes only if values are kept apart from the SQL.
    const QString texts[] = {QStringLiteral("Café « spécial » n°1 — été"), QString(500, QChar(0x00E9)),
                             QStringLiteral("L'huile \"rouge\"; DROP TABLE products;--"), QStringLiteral("<script>alert(1)</script>")};
    for (const QString &text : texts) {
        ProductEntity product = newProduct(text);
        product.code = text;
        product.unit = text;
        create(product);
    }
    const QList<ProductEntity> listed = products();
    ASSERT_EQ(listed.size(), 4);
    // Relies on the list keeping the order of creation, so row i belongs to text i.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(listed.at(i).name, texts[i]);
        EXPECT_EQ(listed.at(i).code, std::optional<QString>(texts[i]));
        EXPECT_EQ(listed.at(i).unit, texts[i]);
    }
}
