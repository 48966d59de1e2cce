/*
 * Supplies toString for the serial port record and companion, and qHash for the record, all
 * through TableMapper bound to SerialPortSettingsTable.
 */
#include "core/database/schema/tables/serial_port_settings_table.h"

#include "core/database/sqlite/table_mapper.h"

QString SerialPortSetting::toString() const
{
    return TableMapper<SerialPortSettingsTable>::describe(*this);
}

size_t qHash(const SerialPortSetting &row, size_t seed)
{
    return TableMapper<SerialPortSettingsTable>::hash(row, seed);
}

QString SerialPortSettingsCompanion::toString() const
{
    return TableMapper<SerialPortSettingsTable>::describe(*this);
}
