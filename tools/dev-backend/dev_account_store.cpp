/*
 * Stores accounts and session tokens in one SQLite database and does the password hashing with
 * libsodium. The constructor prepares the folder, the connection and both tables; queries then go
 * through prepare() and a Statement that finalizes itself. A login needs passwordHashOf,
 * passwordMatches, accountNamed and issueToken in that order, and accountForToken later turns the
 * token back into its account. An unknown name or token comes back as an empty optional and a
 * taken name as NameTaken, while failed inserts and bad SQL throw.
 */
#include "dev_account_store.h"

#include <QDir>
#include <QFile>

#include <sodium.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The -1 makes SQLite read sql up to its terminating zero. On failure the statement stays null, so
// the throw leaks nothing.
Statement prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    return Statement(statement);
}

void bindText(sqlite3_stmt *statement, int index, const QByteArray &text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers pass temporaries such as
    // username.toUtf8(), which are gone before the statement is stepped.
    sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt *statement, int column)
{
    // The text belongs to the statement and dies with it, so it is copied into a QString here.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
}

// Gives 32 bytes of unkeyed hash as 64 hex characters. The same token gives the same digest, which
// is what lets accountForToken find the row issueToken wrote.
QByteArray tokenDigest(const QString &token)
{
    const QByteArray bytes = token.toUtf8();
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(bytes.constData()),
                       bytes.size(), nullptr, 0);
    return QByteArray(reinterpret_cast<const char *>(digest), sizeof digest).toHex();
}

} // namespace

DevAccountStore::DevAccountStore(const QString &dataDirectory)
{
    // A repeated initialisation returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    if (!QDir().mkpath(dataDirectory)) {
        throw std::runtime_error("cannot create the data folder " + dataDirectory.toStdString());
    }
    QFile::setPermissions(dataDirectory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = QDir(dataDirectory).filePath(QStringLiteral("accounts.db")).toUtf8();
    if (sqlite3_open(path.constData(), &_db) != SQLITE_OK) {
        const std::string message = _db ? sqlite3_errmsg(_db) : "cannot open the accounts file";
        // A failed open usually still leaves a handle. It must be closed here, since the
        // destructor does not run when the constructor throws, and only after the message it owns
        // has been copied.
        sqlite3_close(_db);
        throw std::runtime_error(message);
    }
    // Waits up to 5 seconds for a lock held by another connection, such as a second process on the
    // same file, before reporting busy.
    sqlite3_busy_timeout(_db, 5000);
    _execute("CREATE TABLE IF NOT EXISTS accounts ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " username TEXT NOT NULL UNIQUE,"
             " password_hash TEXT NOT NULL,"
             " role TEXT NOT NULL CHECK (role IN ('operator', 'admin', 'super_admin')),"
             " company_id INTEGER)");
    // issueToken leaves created_at to its default, the Unix time in seconds.
    _execute("CREATE TABLE IF NOT EXISTS tokens ("
             " digest TEXT PRIMARY KEY,"
             " account_id INTEGER NOT NULL REFERENCES accounts(id),"
             " created_at INTEGER NOT NULL DEFAULT (strftime('%s', 'now')))");
}

DevAccountStore::~DevAccountStore()
{
    sqlite3_close(_db);
}

// Case-sensitive, and to be kept in step with the CHECK on accounts.role: a role accepted only
// here would make insertAccount throw.
bool DevAccountStore::isKnownRole(const QString &role)
{
    return role == QLatin1String("operator") || role == QLatin1String("admin") || role == QLatin1String("super_admin");
}

qint64 DevAccountStore::accountCount()
{
    // The count gives one row even when the table is empty, so a new store reads as 0.
    Statement statement = prepare(_db, "SELECT COUNT(*) FROM accounts");
    sqlite3_step(statement.get());
    return sqlite3_column_int64(statement.get(), 0);
}

// The resulting string carries its own random salt and cost limits, so the same password gives a
// different string each time and nothing else has to be stored to verify it.
QByteArray DevAccountStore::hashPassword(const QString &password)
{
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return QByteArray(hash);
}

// Repeats the hashing with the salt and limits found in the hash, so a check costs about as much
// as hashPassword.
bool DevAccountStore::passwordMatches(const QByteArray &hash, const QString &password)
{
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), bytes.size()) == 0;
}

std::optional<QByteArray> DevAccountStore::passwordHashOf(const QString &username)
{
    Statement statement = prepare(_db, "SELECT password_hash FROM accounts WHERE username = ?");
    bindText(statement.get(), 1, username.toUtf8());
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return columnText(statement.get(), 0).toUtf8();
}

std::optional<DevAccount> DevAccountStore::accountNamed(const QString &username)
{
    return _accountWhere("SELECT id, username, role, company_id FROM accounts WHERE username = ?", username.toUtf8());
}

// Hashes on the calling thread; a caller that must not block uses hashPassword and insertAccount
// separately.
DevAccountStore::CreateOutcome DevAccountStore::createAccount(const QString &username, const QString &password,
                                                              const QString &role, std::optional<qint64> companyId,
                                                              qint64 *newId)
{
    return insertAccount(username, hashPassword(password), role, companyId, newId);
}

// Relies on the UNIQUE constraint rather than on a lookup beforehand, so no other writer can take
// the name between check and insert.
DevAccountStore::CreateOutcome DevAccountStore::insertAccount(const QString &username, const QByteArray &hash,
                                                              const QString &role, std::optional<qint64> companyId,
                                                              qint64 *newId)
{
    Statement statement =
        prepare(_db, "INSERT INTO accounts (username, password_hash, role, company_id) VALUES (?, ?, ?, ?)");
    bindText(statement.get(), 1, username.toUtf8());
    bindText(statement.get(), 2, hash);
    bindText(statement.get(), 3, role.toUtf8());
    if (companyId) {
        sqlite3_bind_int64(statement.get(), 4, *companyId);
    } else {
        sqlite3_bind_null(statement.get(), 4);
    }
    const int outcome = sqlite3_step(statement.get());
    // The extended code tells a duplicate name from the table's other constraints: a role of
    // "guest" breaks the CHECK and throws instead of returning NameTaken.
    if (outcome == SQLITE_CONSTRAINT && sqlite3_extended_errcode(_db) == SQLITE_CONSTRAINT_UNIQUE) {
        return CreateOutcome::NameTaken;
    }
    if (outcome != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(_db));
    }
    // The row id is the account's id because the column is INTEGER PRIMARY KEY. On NameTaken newId
    // is left untouched.
    if (newId) {
        *newId = sqlite3_last_insert_rowid(_db);
    }
    return CreateOutcome::Created;
}

// The 256 random bits become 43 URL-safe characters (256 / 6, rounded up). The returned string is
// the only copy of the token, since the table receives just its digest.
QString DevAccountStore::issueToken(qint64 accountId)
{
    unsigned char random[32];
    randombytes_buf(random, sizeof random);
    const QString token = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(random), sizeof random).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    Statement statement = prepare(_db, "INSERT INTO tokens (digest, account_id) VALUES (?, ?)");
    bindText(statement.get(), 1, tokenDigest(token));
    sqlite3_bind_int64(statement.get(), 2, accountId);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(_db));
    }
    return token;
}

std::optional<DevAccount> DevAccountStore::accountForToken(const QString &token)
{
    return _accountWhere("SELECT a.id, a.username, a.role, a.company_id FROM tokens t"
                         " JOIN accounts a ON a.id = t.account_id WHERE t.digest = ?",
                         tokenDigest(token));
}

void DevAccountStore::_execute(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "SQLite error";
        // SQLite allocated the message, so it is copied and then freed before the throw.
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// The sql must take one text parameter and select id, username, role and company_id in that order.
// Both callers match on a unique column, so there is at most one row.
std::optional<DevAccount> DevAccountStore::_accountWhere(const char *sql, const QByteArray &parameter)
{
    Statement statement = prepare(_db, sql);
    bindText(statement.get(), 1, parameter);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    DevAccount account;
    account.id = sqlite3_column_int64(statement.get(), 0);
    account.username = columnText(statement.get(), 1);
    account.role = columnText(statement.get(), 2);
    // Reading NULL as an integer would give 0, so the type is tested to keep "no company" apart
    // from company 0.
    if (sqlite3_column_type(statement.get(), 3) != SQLITE_NULL) {
        account.companyId = sqlite3_column_int64(statement.get(), 3);
    }
    return account;
}
