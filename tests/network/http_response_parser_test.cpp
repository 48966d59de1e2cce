/*
 * Checks the response parser by what comes out of it: verdict, status code, body and headers. A
 * table gives raw response bytes with their expected end, and each case is replayed on fresh
 * parsers whole, byte by byte and in two pieces, so no state passes between runs. One helper feeds
 * the pieces, signals the close if the case asks for it, and reduces the parser's state to a
 * single value to compare. Header lookup is tested apart, since the table has no column for it.
 */
#include "core/network/http_response_parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

namespace {

using Failure = HttpResponseParser::Failure;

// How the bytes of a response end up after they have all been fed, and the peer closed if it did.
enum class End { Complete, Waiting, Malformed, TooLarge, Truncated };

std::ostream &operator<<(std::ostream &out, End end)
{
    // Indexed by the enumerator's value, so the names must keep the order of End: Truncated is 4
    // and takes the fifth entry. A new enumerator without a name here would read past the array.
    static const char *const names[] = {"Complete", "Waiting", "Malformed", "TooLarge", "Truncated"};
    return out << names[int(end)];
}

// Small enough to write out both sides of the limit: a body of 64 bytes completes, an announced 65
// is too large, and so is a chunk of hexadecimal 40 (64 bytes) followed by the size line of one
// byte more.
constexpr qint64 maxBody = 64;

struct ParseCase {
    const char *name;
    QByteArray bytes;
    bool peerCloses;
    End end;
    // Empty when the outcome falls before a final head is complete, as with a malformed status
    // line. Once the head is read, the code is expected even on failure: a refused length of 65
    // still gives 200.
    std::optional<int> status = std::nullopt;
    QByteArray body = {};
    bool bodiless = false;
};

// GoogleTest calls this to print a parameter and finds it through the namespace of ParseCase.
// Without it, a failing case would be shown as a dump of bytes.
void PrintTo(const ParseCase &parseCase, std::ostream *out)
{
    *out << parseCase.name;
}

End endOf(const HttpResponseParser &parser)
{
    if (parser.isComplete()) {
        return End::Complete;
    }
    switch (parser.failure()) {
    case Failure::Malformed:
        return End::Malformed;
    case Failure::TooLarge:
        return End::TooLarge;
    case Failure::Truncated:
        return End::Truncated;
    // No verdict yet counts as Waiting. So would a failure kind that has no case of its own above.
    default:
        return End::Waiting;
    }
}

// Feeds the case's bytes cut at the given offsets, then closes if the peer does, and checks the
// outcome; `how` names the cutting in failure messages.
void expectOutcome(const ParseCase &parseCase, const QList<qsizetype> &cuts, const std::string &how)
{
    SCOPED_TRACE(how);
    HttpResponseParser parser(maxBody, parseCase.bodiless);
    qsizetype from = 0;
    // The offsets must rise and stay within the bytes, as sliced() takes no negative length. With
    // 5 bytes and the cut {2}, this loop feeds bytes 0 and 1, and the call after it feeds 2 to 4.
    for (const qsizetype cut : cuts) {
        parser.feed(QByteArrayView(parseCase.bytes).sliced(from, cut - from));
        from = cut;
    }
    // The rest is fed whatever the parser has decided, so feed() must bear bytes after the end.
    // Byte by byte, the case ending in okEXTRA is complete at the k, and the five further calls
    // must change neither verdict nor body.
    parser.feed(QByteArrayView(parseCase.bytes).sliced(from));
    if (parseCase.peerCloses) {
        parser.finishOnClose();
    }
    // Fatal, because the checks below choose what to expect from this end. It leaves only this
    // function, so the caller has to look for the failure itself.
    ASSERT_EQ(endOf(parser), parseCase.end) << parser.errorMessage().toStdString();
    EXPECT_EQ(parser.statusCode(), parseCase.status);
    // A waiting parser is checked no further than its status: it has no finished body and no error
    // yet.
    if (parseCase.end == End::Complete) {
        EXPECT_EQ(parser.takeBody(), parseCase.body);
    } else if (parseCase.end != End::Waiting) {
        EXPECT_FALSE(parser.errorMessage().isEmpty());
        EXPECT_TRUE(parser.takeBody().isEmpty()) << "a failed response gives no part of its body";
    }
}

class HttpResponseParsing : public ::testing::TestWithParam<ParseCase> {};

// Whatever the sizes in which the bytes arrive, the outcome is the same: whole, byte by byte,
// and in two pieces cut at every boundary.
TEST_P(HttpResponseParsing, GivesTheSameOutcomeHoweverTheBytesAreCut)
{
    const ParseCase &parseCase = GetParam();
    expectOutcome(parseCase, {}, "whole");
    QList<qsizetype> everyByte;
    // Cuts from 1 to size - 1 leave the last byte to the final feed: 3 bytes give the cuts 1 and
    // 2, so three feeds of one byte. An empty response gives no cut and one empty feed.
    for (qsizetype i = 1; i < parseCase.bytes.size(); ++i) {
        everyByte.append(i);
    }
    expectOutcome(parseCase, everyByte, "byte by byte");
    // Long cases are cut at a sample of boundaries, to keep the count of feeds linear.
    const qsizetype step = std::max<qsizetype>(1, parseCase.bytes.size() / 512);
    // Up to 1023 bytes the step is 1. The padded header case has 17 + 700 * 113 + 2 = 79119 bytes,
    // so the step is 154 and 514 cuts are tried. The first wrong outcome ends the loop, which
    // keeps one fault from being reported hundreds of times.
    for (qsizetype cut = 1; cut < parseCase.bytes.size() && !HasFatalFailure(); cut += step) {
        expectOutcome(parseCase, {cut}, "cut at " + std::to_string(cut));
    }
}

// Stops after the status line, so a case can add its own headers. It must stay above
// chunkedOkHead, which is built from it at static initialisation.
const QByteArray ok = "HTTP/1.1 200 OK\r\n";
// Already past the blank line: what a case adds is chunk data, so its failures come with status
// 200.
const QByteArray chunkedOkHead = ok + "Transfer-Encoding: chunked\r\n\r\n";

QByteArray repeated(const QByteArray &line, int times)
{
    // Small pieces pass a limit by sheer count: 3000 interim answers of 25 bytes make 75000, over
    // the 65536 of 64 KiB. The parser must therefore count across interim answers and not start
    // again with each one.
    return line.repeated(times);
}

// The close decides between Waiting and Truncated: the same unfinished head waits without it and
// is cut short with it. Rows that expect TooLarge or Malformed never close, so the parser must
// decide from the bytes alone. The chunk size line of 2002 bytes with no line end must therefore
// be refused and not waited on.
INSTANTIATE_TEST_SUITE_P(Cases, HttpResponseParsing, ::testing::Values(
    // Bodies read to their end.
    ParseCase{"length", ok + "Content-Length: 5\r\n\r\nhello", false, End::Complete, 200, "hello"},
    ParseCase{"length, then bytes past the answer", ok + "Content-Length: 2\r\n\r\nokEXTRA", false, End::Complete, 200, "ok"},
    ParseCase{"length zero", ok + "Content-Length: 0\r\n\r\n", false, End::Complete, 200, ""},
    ParseCase{"length at the limit", ok + "Content-Length: 64\r\n\r\n" + QByteArray(64, 'x'), false, End::Complete, 200, QByteArray(64, 'x')},
    ParseCase{"names in any case, spaces around the value", ok + "cOnTeNt-LeNgTh:   3 \r\n\r\nabc", false, End::Complete, 200, "abc"},
    ParseCase{"lines ended by a bare line feed", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", false, End::Complete, 200, "ok"},
    ParseCase{"status line without reason", "HTTP/1.1 401\r\nContent-Length: 2\r\n\r\nno", false, End::Complete, 401, "no"},
    ParseCase{"folded header line", ok + "X-Note: a\r\n  b\r\nContent-Length: 1\r\n\r\n!", false, End::Complete, 200, "!"},
    ParseCase{"chunked", chunkedOkHead + "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", false, End::Complete, 200, "hello world"},
    ParseCase{"chunked, sizes in hexadecimal of any case", chunkedOkHead + "a\r\n0123456789\r\nB\r\nabcdefghijk\r\n0\r\n\r\n", false,
              End::Complete, 200, "0123456789abcdefghijk"},
    ParseCase{"chunked with extensions and trailers",
              chunkedOkHead + "5;name=value;flag\r\nhello\r\n3 ; q=\"a b\"\r\n!!!\r\n0;last\r\nChecksum: abc\r\nX-More: 1\r\n\r\n", false,
              End::Complete, 200, "hello!!!"},
    ParseCase{"chunked, encoding named in capitals", ok + "TRANSFER-ENCODING: Chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", false, End::Complete, 200, "ok"},
    ParseCase{"HTTP/1.0, body until the close", "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n{\"a\":1}", true,
              End::Complete, 200, "{\"a\":1}"},
    ParseCase{"no length, closed without body", ok + "\r\n", true, End::Complete, 200, ""},
    ParseCase{"interim answers skipped",
              "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n" + ok + "Content-Length: 2\r\n\r\nok", false,
              End::Complete, 200, "ok"},
    ParseCase{"204 has no body whatever it announces", "HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n", false, End::Complete, 204, ""},
    ParseCase{"304 has no body", "HTTP/1.1 304 Not Modified\r\nTransfer-Encoding: chunked\r\n\r\n", false, End::Complete, 304, ""},
    ParseCase{"answer to HEAD has no body", ok + "Content-Length: 10\r\n\r\n", false, End::Complete, 200, "", true},

    // Not over yet.
    ParseCase{"body until the close, still open", ok + "\r\nabc", false, End::Waiting, 200},
    ParseCase{"head not finished", ok + "Content-Length: 5\r\n", false, End::Waiting},

    // Cut short: never a success with part of the body.
    ParseCase{"closed before any byte", "", true, End::Truncated},
    ParseCase{"cut in the status line", "HTTP/1.1 20", true, End::Truncated},
    ParseCase{"cut in the headers", ok + "Content-Le", true, End::Truncated},
    ParseCase{"cut before the blank line", ok + "Content-Length: 5\r\n", true, End::Truncated},
    ParseCase{"cut in a body of known length", ok + "Content-Length: 10\r\n\r\nhello", true, End::Truncated, 200},
    ParseCase{"cut in a chunk size", chunkedOkHead + "1", true, End::Truncated, 200},
    ParseCase{"cut in a chunk", chunkedOkHead + "5\r\nhel", true, End::Truncated, 200},
    ParseCase{"cut after a chunk", chunkedOkHead + "5\r\nhello\r\n", true, End::Truncated, 200},
    ParseCase{"cut before the last chunk's line end", chunkedOkHead + "5\r\nhello", true, End::Truncated, 200},
    ParseCase{"cut in the trailers", chunkedOkHead + "0\r\nX-Sum: 1\r\n", true, End::Truncated, 200},

    // Too large, before anything past the limit is kept.
    ParseCase{"header section over 64 KiB", ok + repeated("X-Padding: " + QByteArray(100, 'p') + "\r\n", 700) + "\r\n", false, End::TooLarge},
    ParseCase{"one endless header line", ok + "X-Endless: " + QByteArray(70 * 1024, 'e'), false, End::TooLarge},
    ParseCase{"interim answers without end", repeated("HTTP/1.1 100 Continue\r\n\r\n", 3000), false, End::TooLarge},
    ParseCase{"trailers over 64 KiB", chunkedOkHead + "0\r\n" + repeated("X-Trailer: " + QByteArray(100, 't') + "\r\n", 700), false, End::TooLarge, 200},
    ParseCase{"length one over the limit", ok + "Content-Length: 65\r\n\r\n", false, End::TooLarge, 200},
    ParseCase{"length past 64 bits", ok + "Content-Length: 99999999999999999999999999\r\n\r\n", false, End::TooLarge, 200},
    ParseCase{"401 announcing a length over the limit", "HTTP/1.1 401 Unauthorized\r\nContent-Length: 4294967296\r\n\r\n", false, End::TooLarge, 401},
    ParseCase{"407 until the close, over the limit", "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n" + QByteArray(65, 'x'), false,
              End::TooLarge, 407},
    ParseCase{"chunks adding up over the limit", chunkedOkHead + "40\r\n" + QByteArray(64, 'x') + "\r\n1\r\n", false, End::TooLarge, 200},
    ParseCase{"chunk size past 64 bits", chunkedOkHead + "fffffffffffffffffffffffff\r\n", false, End::TooLarge, 200},

    // Malformed.
    ParseCase{"not HTTP", "ICY 200 OK\r\n\r\n", false, End::Malformed},
    ParseCase{"version 2", "HTTP/2 200 OK\r\n\r\n", false, End::Malformed},
    ParseCase{"version in lower case", "http/1.1 200 OK\r\n\r\n", false, End::Malformed},
    ParseCase{"two-digit status", "HTTP/1.1 20 OK\r\n\r\n", false, End::Malformed},
    ParseCase{"status glued to its reason", "HTTP/1.1 200OK\r\n\r\n", false, End::Malformed},
    ParseCase{"status below 100", "HTTP/1.1 099 Odd\r\n\r\n", false, End::Malformed},
    ParseCase{"blank status line", "\r\n", false, End::Malformed},
    ParseCase{"switch of protocol nobody asked for", "HTTP/1.1 101 Switching Protocols\r\n\r\n", false, End::Malformed},
    ParseCase{"header line without colon", ok + "NoColonHere\r\n\r\n", false, End::Malformed},
    ParseCase{"space before the colon", ok + "Content-Length : 5\r\n\r\nhello", false, End::Malformed},
    ParseCase{"empty header name", ok + ": x\r\n\r\n", false, End::Malformed},
    ParseCase{"control character in a value", ok + "X-Odd: a\x01z\r\n\r\n", false, End::Malformed},
    ParseCase{"fold with nothing to continue", ok + " folded\r\n\r\n", false, End::Malformed},
    ParseCase{"two different lengths", ok + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", false, End::Malformed, 200},
    ParseCase{"the same length twice", ok + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nhello", false, End::Malformed, 200},
    ParseCase{"a list of lengths", ok + "Content-Length: 5, 5\r\n\r\nhello", false, End::Malformed, 200},
    ParseCase{"signed length", ok + "Content-Length: +5\r\n\r\nhello", false, End::Malformed, 200},
    ParseCase{"negative length", ok + "Content-Length: -1\r\n\r\n", false, End::Malformed, 200},
    ParseCase{"hexadecimal length", ok + "Content-Length: 0x5\r\n\r\nhello", false, End::Malformed, 200},
    ParseCase{"empty length", ok + "Content-Length:\r\n\r\n", false, End::Malformed, 200},
    ParseCase{"length and chunked together", ok + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", false, End::Malformed, 200},
    ParseCase{"transfer coding other than chunked", ok + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", false, End::Malformed, 200},
    ParseCase{"chunked twice", ok + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", false, End::Malformed, 200},
    ParseCase{"chunk size not hexadecimal", chunkedOkHead + "zz\r\n", false, End::Malformed, 200},
    ParseCase{"empty chunk size", chunkedOkHead + "\r\n", false, End::Malformed, 200},
    ParseCase{"negative chunk size", chunkedOkHead + "-5\r\nhello\r\n", false, End::Malformed, 200},
    ParseCase{"space before the chunk size", chunkedOkHead + " 5\r\nhello\r\n", false, End::Malformed, 200},
    ParseCase{"chunk size line without end", chunkedOkHead + "5;" + QByteArray(2000, 'x'), false, End::Malformed, 200},
    ParseCase{"chunk longer than its size", chunkedOkHead + "3\r\nhello\r\n0\r\n\r\n", false, End::Malformed, 200},
    ParseCase{"trailer without colon", chunkedOkHead + "0\r\nbroken\r\n\r\n", false, End::Malformed, 200}));

TEST(HttpResponseParser, FindsHeadersWhateverTheirCaseAndJoinsRepeatedOnes)
{
    HttpResponseParser parser(maxBody);
    parser.feed("HTTP/1.1 200 OK\r\nWWW-Authenticate: Basic\r\nwww-authenticate: Bearer\r\nContent-Length: 0\r\n\r\n");
    ASSERT_TRUE(parser.isComplete());
    // Asked for in a third spelling; the values come joined by a comma and a space, in the order
    // they arrived.
    EXPECT_EQ(parser.header("Www-Authenticate"), std::optional<QByteArray>("Basic, Bearer"));
    EXPECT_EQ(parser.header("content-length"), std::optional<QByteArray>("0"));
    EXPECT_EQ(parser.header("location"), std::nullopt);
}

} // namespace
