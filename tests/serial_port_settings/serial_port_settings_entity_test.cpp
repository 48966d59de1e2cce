/*
 * Checks the settings entity by itself, with no database: which output types select a mode, how
 * parity words become libserialport codes, and what a fresh entity holds. The first two are driven
 * by tables of cases, so a new word needs only a new entry.
 */
#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"

#include <libserialport.h>

#include <gtest/gtest.h>

namespace {

// Both flags are given because they are not opposites: "Screen", "printer" and the empty text
// select neither mode.
struct ModeCase {
    const char *outputType;
    bool screen;
    bool repeater;
};

class OutputModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(OutputModeTest, onlyTheExactLowerCaseWordsSelectAMode)
{
    SerialPortSettingsEntity settings;
    settings.outputType = QString::fromLatin1(GetParam().outputType);
    EXPECT_EQ(settings.isScreenMode(), GetParam().screen);
    EXPECT_EQ(settings.isRepeaterMode(), GetParam().repeater);
}

INSTANTIATE_TEST_SUITE_P(Types, OutputModeTest, ::testing::Values(ModeCase{"screen", true, false}, ModeCase{"repeater", false, true},
                                                                 ModeCase{"Screen", false, false}, ModeCase{"", false, false},
                                                                 ModeCase{"printer", false, false}));

struct ParityCase {
    const char *parity;
    int code;
};

class ParityCodeTest : public ::testing::TestWithParam<ParityCase> {};

TEST_P(ParityCodeTest, mapsToLibserialportParity)
{
    EXPECT_EQ(SerialPortSettingsEntity::parityCode(QString::fromLatin1(GetParam().parity)), GetParam().code);
}

// Parity ignores case where the output type does not: "EVEN" and "Odd" are understood. Other text
// gives no parity, even "mark", for which libserialport has a code of its own.
INSTANTIATE_TEST_SUITE_P(Texts, ParityCodeTest, ::testing::Values(
    ParityCase{"none", SP_PARITY_NONE}, ParityCase{"even", SP_PARITY_EVEN}, ParityCase{"EVEN", SP_PARITY_EVEN},
    ParityCase{"odd", SP_PARITY_ODD}, ParityCase{"Odd", SP_PARITY_ODD}, ParityCase{"mark", SP_PARITY_NONE},
    ParityCase{"", SP_PARITY_NONE}));

// A change to a default shows up here first; the database chain test also relies on 9600 and
// "screen".
TEST(SerialPortSettingsEntityTest, defaultsAreThoseOfAnEmptyRow)
{
    const SerialPortSettingsEntity settings;
    EXPECT_EQ(settings.id, std::nullopt);
    EXPECT_EQ(settings.portName, QString());
    EXPECT_EQ(settings.baudRate, 9600);
    EXPECT_EQ(settings.dataBits, 8);
    EXPECT_EQ(settings.parity, QStringLiteral("none"));
    EXPECT_EQ(settings.stopBits, 1);
    EXPECT_FALSE(settings.isActive);
    EXPECT_TRUE(settings.isScreenMode());
    EXPECT_EQ(settings.updatedAt, std::nullopt);
}

} // namespace
