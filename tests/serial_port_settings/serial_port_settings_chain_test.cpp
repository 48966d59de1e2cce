/*
 * Runs the serial port settings feature through its real wiring, from the cubits and use cases
 * down to a database file in a temporary folder. SetUp clears the service locator, registers the
 * database and only then runs the feature's wiring; TearDown clears it again. The tests write
 * through save and read back through stored, both of which block until the coroutine ends. The
 * last test repeats that set-up over a file that is not a database, to see failures travel up to
 * the cubits.
 */
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/serial_port_settings/domain/usecases/get_serial_port_settings_use_case.h"
#include "features/serial_port_settings/domain/usecases/update_serial_port_settings_use_case.h"
#include "features/serial_port_settings/presentation/cubits/get_serial_port_settings_cubit.h"
#include "features/serial_port_settings/presentation/cubits/update_serial_port_settings_cubit.h"

#include "support/not_a_database_file.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The scale's own settings all differ from the entity's defaults (4800 against 9600 baud, 7
// against 8 data bits, "even" against "none"), so a field lost on the way to the database and back
// cannot pass by falling back to its default. The id and updatedAt stay unset.
SerialPortSettingsEntity scaleOn(const QString &portName)
{
    SerialPortSettingsEntity settings;
    settings.portName = portName;
    settings.baudRate = 4800;
    settings.dataBits = 7;
    settings.parity = QStringLiteral("even");
    settings.stopBits = 2;
    settings.isActive = true;
    settings.outputType = QStringLiteral("repeater");
    settings.outputPortName = QStringLiteral("/dev/ttyUSB1");
    settings.outputBaudRate = 2400;
    settings.outputDataBits = 7;
    settings.outputParity = QStringLiteral("odd");
    settings.outputStopBits = 2;
    return settings;
}

class SerialPortSettingsChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sl.reset();
        sl.registerInstance<AppDatabase>(database);
        wiring::_initSerialPortSettingsFeature();
    }
    void TearDown() override { sl.reset(); }

    std::optional<SerialPortSettingsEntity> stored()
    {
        // A failed read throws instead of giving nullopt, because nullopt already means that
        // nothing is stored; GoogleTest reports the exception as a test failure.
        return QCoro::waitFor(sl.get<GetSerialPortSettingsUseCase>()->call())
            .fold([](const Failure &) -> std::optional<SerialPortSettingsEntity> { throw std::runtime_error("read failed"); },
                  [](const std::optional<SerialPortSettingsEntity> &settings) { return settings; });
    }

    void save(const SerialPortSettingsEntity &settings)
    {
        const bool saved = QCoro::waitFor(sl.get<UpdateSerialPortSettingsUseCase>()->call(settings))
                               .fold([](const Failure &) { return false; }, [](Unit) { return true; });
        // ASSERT_TRUE leaves only this function, so after a failed save the calling test still
        // runs its next lines.
        ASSERT_TRUE(saved);
    }

    // Must stay above database: members are built in order of declaration, and the database's path
    // is taken from this folder. The folder is also the last of the two to be destroyed.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
};

TEST_F(SerialPortSettingsChainTest, nothingStoredAtFirstThenTheFirstSaveInsertsEveryField)
{
    EXPECT_EQ(stored(), std::nullopt);
    // The second taken off leaves room for a timestamp kept in whole seconds: a save at
    // 12:00:05.700 stored as 12:00:05 still passes.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const SerialPortSettingsEntity saved = scaleOn(QStringLiteral("/dev/ttyUSB0"));
    save(saved);

    std::optional<SerialPortSettingsEntity> settings = stored();
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->id.has_value());
    ASSERT_TRUE(settings->updatedAt.has_value());
    EXPECT_GE(*settings->updatedAt, before);
    // The id and the time are set while saving and are absent from the record passed in, so both
    // are cleared before the whole records are compared.
    settings->id.reset();
    settings->updatedAt.reset();
    EXPECT_EQ(*settings, saved);
}

TEST_F(SerialPortSettingsChainTest, everySaveOverwritesTheOneRowWhateverTheRecordsId)
{
    save(scaleOn(QStringLiteral("/dev/ttyUSB0")));
    const std::optional<qint64> firstId = stored()->id;

    // One save has no id and one has an id that matches no row, such as 42 when the first id is 1.
    // Both must land on the existing row.
    for (const std::optional<qint64> id : {std::optional<qint64>(), std::optional<qint64>(*firstId + 41)}) {
        // Starting from the defaults proves that they overwrite too: 4800 and "repeater" from the
        // first save must become 9600 and "screen".
        SerialPortSettingsEntity next = SerialPortSettingsEntity();
        next.id = id;
        next.portName = QStringLiteral("tcp://127.0.0.1:4001");
        save(next);
        const std::optional<SerialPortSettingsEntity> settings = stored();
        EXPECT_EQ(settings->id, firstId);
        EXPECT_EQ(settings->portName, QStringLiteral("tcp://127.0.0.1:4001"));
        EXPECT_EQ(settings->outputType, QStringLiteral("screen"));
        EXPECT_EQ(settings->baudRate, 9600);
    }
}

TEST_F(SerialPortSettingsChainTest, stateHoldersPublishLoadingThenTheRecordOrTheFailure)
{
    auto get = sl.get<GetSerialPortSettingsCubit>();
    auto update = sl.get<UpdateSerialPortSettingsCubit>();
    // Each lookup builds a new cubit, so the test has to keep the one it listens to and calls.
    EXPECT_NE(get.get(), sl.get<GetSerialPortSettingsCubit>().get());
    std::vector<std::size_t> kinds;
    QObject::connect(get.get(), &CubitBase::stateChanged, get.get(), [&] { kinds.push_back(get->state().index()); });

    QCoro::waitFor(get->call());
    ASSERT_NE(get->as<GetSerialPortSettingsSuccess>(), nullptr);
    EXPECT_EQ(get->as<GetSerialPortSettingsSuccess>()->settings, std::nullopt);
    QCoro::waitFor(update->call(scaleOn(QStringLiteral("/dev/ttyS0"))));
    EXPECT_TRUE(update->is<UpdateSerialPortSettingsSuccess>());
    QCoro::waitFor(get->call());
    EXPECT_EQ(get->as<GetSerialPortSettingsSuccess>()->settings->portName, QStringLiteral("/dev/ttyS0"));
    // Two calls, each publishing loading (1) and then success (2). The update in between adds
    // nothing, since only the get cubit is connected.
    EXPECT_EQ(kinds, (std::vector<std::size_t>{1, 2, 1, 2}));

    const QString path = dir.filePath(QStringLiteral("garbage.db"));
    ASSERT_TRUE(writeNotADatabaseFile(path));
    sl.reset();
    sl.registerInstance<AppDatabase>(std::make_shared<AppDatabase>(path));
    wiring::_initSerialPortSettingsFeature();
    testing::internal::CaptureStdout();
    auto failingGet = sl.get<GetSerialPortSettingsCubit>();
    auto failingUpdate = sl.get<UpdateSerialPortSettingsCubit>();
    QCoro::waitFor(failingGet->call());
    QCoro::waitFor(failingUpdate->call(scaleOn(QStringLiteral("/dev/ttyS0"))));
    // Read before the ASSERT lines below: one of them returning early would otherwise leave stdout
    // captured for the tests that follow.
    const std::string diagnostics = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(diagnostics.empty());
    ASSERT_NE(failingGet->as<GetSerialPortSettingsFailure>(), nullptr);
    EXPECT_EQ(failingGet->as<GetSerialPortSettingsFailure>()->failure.kind(), Failure::Kind::LocalStorage);
    ASSERT_NE(failingUpdate->as<UpdateSerialPortSettingsFailed>(), nullptr);
    EXPECT_EQ(failingUpdate->as<UpdateSerialPortSettingsFailed>()->failure.statusCode(), 500);
}

} // namespace
