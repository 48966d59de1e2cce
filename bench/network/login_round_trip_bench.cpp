/*
 * Times a login POST to a real back-end process over loopback HTTP, once through ApiClient and
 * once through a bare QNetworkAccessManager, so that the gap between the paired figures is what
 * the client adds. Both paths block on a local event loop until the answer arrives and hand back
 * its status. A status other than the one expected ends that benchmark with an error. One Backend,
 * started at first use, serves them all.
 */
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "support/memory_secure_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>

#include <memory>

namespace {

// The credentials must match the account the Backend constructor adds, or the 200 cases fail.
const QByteArray rightPassword = R"({"username":"awa","password":"pw12"})";
const QByteArray unknownUser = R"({"username":"nobody","password":"pw12"})";

// The development back-end as the run script starts it, with one operator account.
class Backend {
public:
    Backend()
    {
        QProcess addUser;
        addUser.start(QStringLiteral(DEV_BACKEND_BINARY),
                      {QStringLiteral("add-user"), QStringLiteral("--data-dir"), _dir.path(), QStringLiteral("--username"),
                       QStringLiteral("awa"), QStringLiteral("--password"), QStringLiteral("pw12")});
        // The account has to be in the data directory before the server starts on it.
        addUser.waitForFinished(60000);
        _process.start(QStringLiteral(DEV_BACKEND_BINARY),
                       {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"), _dir.path()});
        QByteArray line;
        // Output may come in pieces, so they are gathered until a newline; the wait also ends when
        // the process exits or stays silent for 60 seconds.
        while (!line.contains('\n') && _process.waitForReadyRead(60000)) {
            line += _process.readAllStandardOutput();
        }
        // The port is what follows the last colon: a line ending in ":8123" gives 8123.
        _url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(line.trimmed().split(':').last().toInt()));
    }
    ~Backend()
    {
        _process.terminate();
        _process.waitForFinished(10000);
    }
    QUrl url() const { return _url; }

private:
    // Declared before the process, so destroyed after it: the directory outlives the server using
    // it.
    QTemporaryDir _dir;
    QProcess _process;
    QUrl _url;
};

Backend &backend()
{
    static Backend instance;
    return instance;
}

// The status of the answer, an error status included.
QCoro::Task<int> statusOf(ApiClient &client, QJsonObject body)
{
    try {
        const ApiResponse response = co_await client.post(QStringLiteral("/auth/login"), std::move(body));
        co_return response.statusCode;
    } catch (const ApiError &error) {
        co_return error.statusCode();
    }
}

int postThroughApiClient(ApiClient &client, const QByteArray &body)
{
    QEventLoop loop;
    int status = -1;
    auto call = [&]() -> QCoro::Task<> {
        status = co_await statusOf(client, QJsonDocument::fromJson(body).object());
        loop.quit();
    };
    // Both the closure and the task stay in named locals, because the coroutine still uses the
    // captured references after it suspends.
    auto task = call();
    // If the call finished without suspending, its quit came before the loop ran and had no
    // effect; entering exec then would wait forever.
    if (status < 0) {
        loop.exec();
    }
    return status;
}

int postThroughNetworkAccessManager(QNetworkAccessManager &network, const QByteArray &body)
{
    QNetworkRequest request(backend().url().resolved(QUrl(QStringLiteral("/auth/login"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    const std::unique_ptr<QNetworkReply> reply(network.post(request, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->readAll();
    // With no HTTP answer the attribute is invalid and converts to 0, which matches neither 200
    // nor 401.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

void expectStatus(benchmark::State &state, int status, int expected)
{
    if (status != expected) {
        state.SkipWithError("unexpected status");
    }
}

void ApiClientLogIn(benchmark::State &state, const QByteArray &body, int expected)
{
    // Calling backend() here starts the server before the timed loop.
    ApiClient client(std::make_shared<MemorySecureStore>(), backend().url());
    for (auto _ : state) {
        expectStatus(state, postThroughApiClient(client, body), expected);
    }
}

void ReferenceLogIn(benchmark::State &state, const QByteArray &body, int expected)
{
    QNetworkAccessManager network;
    for (auto _ : state) {
        expectStatus(state, postThroughNetworkAccessManager(network, body), expected);
    }
}

// Unknown user: the back-end answers 401 at once, so the figure is the HTTP work alone.
BENCHMARK_CAPTURE(ApiClientLogIn, unknown_user_401, unknownUser, 401)->UseRealTime()->Unit(benchmark::kMicrosecond);
// Real time is used because the server works in another process, whose CPU time would not be
// counted here.
BENCHMARK_CAPTURE(ReferenceLogIn, unknown_user_401, unknownUser, 401)->UseRealTime()->Unit(benchmark::kMicrosecond);
// Right password: the back-end's password hashing is most of the time.
BENCHMARK_CAPTURE(ApiClientLogIn, right_password, rightPassword, 200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReferenceLogIn, right_password, rightPassword, 200)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
