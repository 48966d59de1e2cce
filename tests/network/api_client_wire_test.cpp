/*
 * Checks ApiClient at the level of bytes: RawHttpServer sends back a literal answer and records
 * the request text unparsed. One test compares the whole outgoing request, another makes sure a
 * token with line ends sends nothing, and a table feeds the client complete, cut, stalled and
 * contradictory answers. In the table, a case expects either a parsed body or an ApiError, with or
 * without a status. The stalled cases end only through the client's time-out, which is therefore
 * set short.
 */
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "raw_http_server.h"
#include "support/blocking_wait.h"
#include "support/memory_secure_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <ostream>

namespace {

// Both members are rebuilt for each test, so a recorded request can only come from the test that
// is running.
class ApiClientWireTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    RawHttpServer server;
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
};

TEST_F(ApiClientWireTest, WritesOneHttp11RequestWithHostLengthAndClose)
{
    // The second argument closes the connection once the bytes are sent.
    server.answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", true);
    store->entries.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
    QUrl base = server.url();
    // No trailing slash this time: the joined path must still come out as /api/auth/login.
    base.setPath(QStringLiteral("/api"));
    ApiClient api(store, base);
    blockingWait(api.post(QStringLiteral("/auth/login"), {{QStringLiteral("a"), 1}}));

    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray port = QByteArray::number(server.url().port());
    // Compared as one string, so the order, spelling and number of headers are fixed as well:
    // adding or moving a header in the client means changing this text. The length is 7 because
    // {"a":1} is seven bytes.
    EXPECT_EQ(server.requests().first(), "POST /api/auth/login HTTP/1.1\r\n"
                                         "Host: 127.0.0.1:" + port + "\r\n"
                                         "Content-Type: application/json\r\n"
                                         "Accept: application/json\r\n"
                                         "Authorization: Bearer tok\r\n"
                                         "Content-Length: 7\r\n"
                                         "Connection: close\r\n"
                                         "\r\n"
                                         R"({"a":1})");
}

// A stored token that holds a line end would add headers of its own: nothing is sent.
TEST_F(ApiClientWireTest, ATokenThatWouldBreakTheHeadersSendsNothing)
{
    // Copied as it stands, this value would end the Authorization line after "Bearer tok" and
    // start a second header, X-Injected.
    store->entries.insert(QStringLiteral("access_token"), QStringLiteral("tok\r\nX-Injected: 1"));
    ApiClient api(store, server.url());
    try {
        blockingWait(api.post(QStringLiteral("/auth/login"), {}));
        FAIL() << "expected an error";
    } catch (const ApiError &error) {
        EXPECT_FALSE(error.response().has_value());
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// A case expects a success when body is set. Left out, body stays Undefined and the case expects a
// failure, with errorStatus telling which kind.
struct WireCase {
    const char *name;
    QByteArray answer;
    // When false the connection stays open after the last byte, so the client has to find the end
    // of the answer from its framing or run into the time-out.
    bool thenClose;
    // The status the error carries; nothing when the call fails without a response.
    std::optional<int> errorStatus;
    // The body of a success.
    QJsonValue body = QJsonValue::Undefined;
};

void PrintTo(const WireCase &wireCase, std::ostream *out)
{
    *out << wireCase.name;
}

class ApiClientWire : public ApiClientWireTest, public ::testing::WithParamInterface<WireCase> {};

// Answers as they come on the wire, well-formed or not: a success only with a whole answer,
// never with part of a body.
TEST_P(ApiClientWire, SucceedsOnlyWithAWholeAnswer)
{
    server.answer(GetParam().answer, GetParam().thenClose);
    store->entries.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
    ApiClient api(store, server.url());
    // Bounds the stalled cases, in which neither more bytes nor a close ever comes.
    api.setTimeout(std::chrono::milliseconds(400));
    std::optional<ApiResponse> success;
    std::optional<ApiError> failure;
    try {
        success = blockingWait(api.post(QStringLiteral("/auth/login"), {}));
    } catch (const ApiError &error) {
        failure = error;
    }
    if (!GetParam().body.isUndefined()) {
        // The message is evaluated only when the assertion fails; success is then empty, so the
        // catch has run and failure holds a value.
        ASSERT_TRUE(success.has_value()) << failure->what();
        EXPECT_EQ(success->body, GetParam().body);
        return;
    }
    ASSERT_TRUE(failure.has_value()) << "a broken answer is not a success";
    // An answer that is broken on the wire must not expose a response, even when its status line
    // was read intact as 200.
    EXPECT_EQ(failure->response().has_value(), GetParam().errorStatus.has_value());
    if (GetParam().errorStatus) {
        EXPECT_EQ(failure->statusCode(), *GetParam().errorStatus);
    }
    // An empty optional compares unequal to 401, so a transport failure expects the token to be
    // kept; only a received 401 removes it.
    EXPECT_EQ(store->entries.contains(QStringLiteral("access_token")), GetParam().errorStatus != 401);
}

const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// In "chunked", 4 bytes {"a" and 3 bytes :1} join into {"a":1}; the chunk extension and the
// trailer are ignored. Chunk sizes are hexadecimal, so "10" promises 16 bytes and only 7 come.
// Several broken cases carry a body that is valid JSON by itself, such as {"a":1} under a length
// of 20: parsing alone would accept it, so the client has to check the framing. "two lengths"
// fails although the second length, 7, fits the body.
INSTANTIATE_TEST_SUITE_P(Answers, ApiClientWire, ::testing::Values(
    WireCase{"chunked", chunkedHead + "4\r\n{\"a\"\r\n3;x=y\r\n:1}\r\n0\r\nX-Sum: 1\r\n\r\n", false, std::nullopt,
             QJsonObject{{QStringLiteral("a"), 1}}},
    WireCase{"HTTP/1.0, ended by the close", "HTTP/1.0 200 OK\r\n\r\n[1,2]", true, std::nullopt, QJsonArray{1, 2}},
    WireCase{"interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 4\r\n\r\ntrue", true,
             std::nullopt, true},
    WireCase{"401 in chunks", "HTTP/1.1 401 Unauthorized\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", false, 401},
    WireCase{"cut in the headers", "HTTP/1.1 200 OK\r\nContent-Len", true, std::nullopt},
    WireCase{"cut in the body", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n{\"a\":1}", true, std::nullopt},
    WireCase{"cut in a chunk", chunkedHead + "10\r\n{\"a\":1}", true, std::nullopt},
    WireCase{"cut before the last chunk", chunkedHead + "7\r\n{\"a\":1}\r\n", true, std::nullopt},
    WireCase{"stalled in the headers", "HTTP/1.1 200 OK\r\n", false, std::nullopt},
    WireCase{"stalled in the body", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n{\"a\":1}", false, std::nullopt},
    WireCase{"malformed status line", "HTTP/1.1 2OO OK\r\nContent-Length: 2\r\n\r\n{}", true, std::nullopt},
    WireCase{"header line without colon", "HTTP/1.1 200 OK\r\nbroken\r\nContent-Length: 2\r\n\r\n{}", true, std::nullopt},
    WireCase{"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 7\r\n\r\n{\"a\":1}", true, std::nullopt},
    WireCase{"length and chunked together",
             "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", true, std::nullopt}));

} // namespace
