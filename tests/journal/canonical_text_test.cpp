#include "core/database/journal/canonical_text.h"
#include "core/database/sqlite/sqlite_connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string toChars(double value)
{
    char digits[64];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Stored digests were made from reals written by std::to_chars(double): every real must still be
// written with exactly its bytes, whichever way CanonicalText gets them.
std::vector<double> realsToCompare()
{
    std::vector<double> values;
    const auto add = [&values](double value) {
        values.push_back(value);
        values.push_back(-value);
        values.push_back(std::nextafter(value, 0.0));
        values.push_back(std::nextafter(value, std::numeric_limits<double>::infinity()));
    };
    // Whole weights and weights with one to three decimals, on either side of zero.
    for (int i = 0; i <= 120000; ++i) {
        values.push_back(double(i));
        values.push_back(-double(i));
        values.push_back(i / 10.0);
        values.push_back(i / 100.0);
        values.push_back(-i / 1000.0);
    }
    // Trailing zeros and powers of ten: where the shortest form turns scientific (1e+05, 1e-05).
    for (int exponent = -12; exponent <= 22; ++exponent) {
        for (int mantissa = 1; mantissa <= 2000; ++mantissa) {
            add(mantissa * std::pow(10.0, exponent));
        }
    }
    // Large whole numbers up to and past the exact range of doubles.
    for (double whole = 1; whole < 0x1p60; whole = whole * 3 + 1) {
        for (const double near : {whole - 2, whole - 1, whole, whole + 1, whole + 2}) {
            add(near);
        }
    }
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 200000; ++i) {
        // Any double at all, then decimals of up to nine places (refracted weights, prices).
        const quint64 bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
        add(double(random() % 1000000000000) / std::pow(10.0, double(random() % 10)));
    }
    for (const double special : {0.0, -0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::max(), 0x1p50, 0x1p53, 0.1 + 0.2, 1.0 / 3}) {
        add(special);
    }
    return values;
}

TEST(CanonicalTextRealTest, everyRealIsWrittenWithTheBytesOfStdToChars)
{
    const std::vector<double> values = realsToCompare();
    std::vector<std::string> differing;
    CanonicalText text('x');
    for (const double value : values) {
        text.restart('x');
        text.real(value);
        if (text.str() != "x|r" + toChars(value) && differing.size() < 10) {
            differing.push_back(toChars(value) + " written " + std::string(text.str()));
        }
    }
    EXPECT_TRUE(differing.empty()) << ::testing::PrintToString(differing);
    EXPECT_GT(values.size(), 1000000u);
}

TEST(CanonicalTextRealTest, theUsualWeightsKeepTheirShortestForm)
{
    const std::pair<double, const char *> cases[] = {
        {840.0, "840"},         {12540.0, "12540"},      {11663.259, "11663.259"}, {9822.04641, "9822.04641"},
        {2669.1940999999997, "2669.1940999999997"},     {0.5, "0.5"},             {0.001, "0.001"},
        {0.0001, "1e-04"},     {10000.0, "10000"},      {100000.0, "1e+05"},     {120000.0, "120000"},
        {1200000.0, "1200000"}, {12000000.0, "1.2e+07"}, {-0.0, "-0"},            {-1250.5, "-1250.5"},
    };
    for (const auto &[value, written] : cases) {
        EXPECT_EQ(CanonicalText('x').real(value).str(), std::string("x|r") + written) << written;
        EXPECT_EQ(toChars(value), written);
    }
}

TEST(CanonicalTextIntegerTest, everyIntegerIsWrittenWithTheBytesOfStdToChars)
{
    std::vector<qint64> values;
    for (qint64 i = -300000; i <= 300000; ++i) {
        values.push_back(i);
    }
    // Around every power of ten and of two (where the number of digits changes), and the extremes.
    for (qint64 power = 1;; power *= 10) {
        for (qint64 near = -2; near <= 2; ++near) {
            values.insert(values.end(), {power + near, -power + near, 9 * power + near});
        }
        if (power > std::numeric_limits<qint64>::max() / 10) {
            break;
        }
    }
    for (int bit = 0; bit < 63; ++bit) {
        values.insert(values.end(), {qint64(1) << bit, (qint64(1) << bit) - 1, -(qint64(1) << bit)});
    }
    values.insert(values.end(), {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min() + 1,
                                 std::numeric_limits<qint64>::max(), 1765440000, 1702801299});
    std::mt19937_64 random(1765440000);
    for (int i = 0; i < 300000; ++i) {
        const auto any = qint64(random());
        values.insert(values.end(), {any, any >> (random() % 63)});
    }
    std::vector<std::string> differing;
    CanonicalText text('x');
    for (const qint64 value : values) {
        text.restart('x');
        text.integer(value);
        char digits[24];
        const std::string expected = "x|i" + std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
        if (text.str() != expected && differing.size() < 10) {
            differing.push_back(expected + " written " + std::string(text.str()));
        }
    }
    EXPECT_TRUE(differing.empty()) << ::testing::PrintToString(differing);
}

// A row of every storage class read as SQLite holds it, past the number of columns read at once.
TEST(CanonicalTextColumnsTest, aRowReadAtOnceEqualsItsColumnsReadOneByOne)
{
    QTemporaryDir dir;
    SqliteConnection connection;
    connection.open(dir.filePath(QStringLiteral("columns.db")));
    std::string select = "SELECT 42, -7, 840.0, 11663.259, 'a|b\\c\nd', '', NULL, x'00ff10', 1e300, 'Entrée'";
    for (int i = 10; i < 70; ++i) {
        select += i % 3 == 0 ? ", NULL" : i % 3 == 1 ? ", " + std::to_string(i) : ", " + std::to_string(i) + ".25";
    }
    SqliteStatement statement = connection.prepare(select);
    ASSERT_TRUE(statement.step());

    CanonicalText oneByOne('w');
    for (int column = 0; column < 70; ++column) {
        oneByOne.column(statement, column);
    }
    CanonicalText atOnce('w');
    atOnce.columns(statement, 0, 70);
    EXPECT_EQ(atOnce.str(), oneByOne.str());
    EXPECT_TRUE(atOnce.str().starts_with("w|i42|i-7|r840|r11663.259|ta\\|b\\\\c\\nd|t|N|b00ff10|r1e+300|tEntrée|i10|r11.25|N|i13"))
        << atOnce.str();
    EXPECT_TRUE(atOnce.str().ends_with("|r68.25|N")) << atOnce.str();

    // A text long enough to make the buffer grow keeps what was written before it.
    std::string escaped;
    for (int i = 0; i < 5000; ++i) {
        escaped += "\\|";
    }
    CanonicalText grown('x');
    grown.integer(1).text(std::string(5000, '|')).integer(2);
    EXPECT_EQ(grown.str(), "x|i1|t" + escaped + "|i2");
}

} // namespace
