#pragma once

#include <QString>

#include <optional>

struct sqlite3;

struct DevAccount {
    qint64 id = 0;
    QString username;
    QString role;
    std::optional<qint64> companyId;
};

// The development back-end's accounts, in its own SQLite file. Passwords are kept as Argon2id
// strings; session tokens are random 256-bit values of which only a digest is kept.
class DevAccountStore {
public:
    enum class CreateOutcome { Created, NameTaken };

    // Opens (and creates when needed) accounts.db in the folder; throws std::runtime_error.
    explicit DevAccountStore(const QString &dataDirectory);
    ~DevAccountStore();
    DevAccountStore(const DevAccountStore &) = delete;
    DevAccountStore &operator=(const DevAccountStore &) = delete;

    qint64 accountCount();
    CreateOutcome createAccount(const QString &username, const QString &password, const QString &role,
                                std::optional<qint64> companyId, qint64 *newId = nullptr);

    // The slow password work, apart so that a server can run it on a worker thread: it touches no
    // database and no shared state.
    static QByteArray hashPassword(const QString &password);
    static bool passwordMatches(const QByteArray &hash, const QString &password);
    // The database work, on the thread that owns the store.
    std::optional<QByteArray> passwordHashOf(const QString &username);
    std::optional<DevAccount> accountNamed(const QString &username);
    CreateOutcome insertAccount(const QString &username, const QByteArray &passwordHash, const QString &role,
                                std::optional<qint64> companyId, qint64 *newId = nullptr);
    QString issueToken(qint64 accountId);
    std::optional<DevAccount> accountForToken(const QString &token);

    static bool isKnownRole(const QString &role);

private:
    void _execute(const char *sql);
    std::optional<DevAccount> _accountWhere(const char *sql, const QByteArray &parameter);

    sqlite3 *_db = nullptr;
};
