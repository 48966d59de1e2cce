/*
 * Builds the chain from the database and the HTTP client up to the cubit, over a scripted
 * back-end. SetUp starts the back-end before build(), which takes its address. A later build()
 * uses the same database file, so the rows stay.
 */
#include "auth_fixture.h"

#include "core/network/api_client.h"
#include "features/authentication/data/datasources/auth_local_data_source.h"
#include "features/authentication/data/datasources/auth_remote_data_source_impl.h"
#include "features/authentication/data/repositories/auth_repo.h"
#include "support/blocking_wait.h"

#include <QJsonDocument>
#include <QJsonObject>

void AuthFixture::SetUp()
{
    ASSERT_TRUE(backend.start());
    build(memoryStore);
}

void AuthFixture::TearDown()
{
    // Dropped in the reverse of the order they were built, as the cubit's repository works on the
    // database.
    cubit.reset();
    database.reset();
}

void AuthFixture::build(std::shared_ptr<ISecureStore> tokenStore, QUrl backendUrl)
{
    cubit.reset();
    database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
    client = std::make_shared<ApiClient>(tokenStore, backendUrl.isEmpty() ? backend.url() : backendUrl);
    auto repo = std::make_shared<AuthRepo>(std::make_shared<AuthLocalDataSource>(database),
                                           std::make_shared<AuthRemoteDataSourceImpl>(client), tokenStore);
    cubit = std::make_shared<AuthCubit>(repo);
}

void AuthFixture::answerLogin(const QString &username, const QJsonValue &role, const QJsonValue &companyId)
{
    QJsonObject user{{QStringLiteral("username"), username}, {QStringLiteral("role"), role}};
    // Undefined leaves the key out of the answer, while null is sent as null.
    if (!companyId.isUndefined()) {
        user.insert(QStringLiteral("company_id"), companyId);
    }
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("access_token"), QStringLiteral("token-of-") + username},
                                                      {QStringLiteral("user"), user}})
                                .toJson();
    // The script runs after this method has returned, so it holds its own copy of the body.
    // Answering both paths lets one script serve createFirstAdmin() too.
    backend.setScript([body](const ScriptedHttpServer::Request &request) {
        if (request.path == "/auth/register") {
            return ScriptedHttpServer::Reply{201, "{}"};
        }
        return ScriptedHttpServer::Reply{200, body};
    });
}

QList<User> AuthFixture::users()
{
    return blockingWait(database->getAllUsers());
}

void AuthFixture::recordStates()
{
    // The cubit is also the context, so the connection ends with it: after build(), recording has
    // to be asked for again.
    QObject::connect(cubit.get(), &CubitBase::stateChanged, cubit.get(), [this] { states.append(cubit->state()); });
}
