#pragma once

#include <QCoro/QCoroTask>

// Registers every service of the application in `sl`. Registration only: no step builds an
// object, reads the session token store or touches the database.
QCoro::Task<> initDependancies();

// One wiring step per feature, called in this order by initDependancies.
namespace wiring {
QCoro::Task<> _initDatabase();
void _initAppNavigation();
void _initAuthFeature();
void _initProductsFeature();
void _initFarmersFeature();
void _initCompanySettingsFeature();
void _initWeighingContainersFeature();
void _initSerialPortSettingsFeature();
void _initWeightFeature();
void _initWeighingsFeature();
void _initPeseeFeature();
void _initStatisticsFeature();
void _initHomeFeature();
void _initTicketsFeature();
void _initClientsFeature();
void _initParametragesFeature();
void _initClientDisplayFeature();
// The weighing journal's verification (wired by the home page, which shows it).
void _initIntegrityFeature();
// Backups: the "Autres" settings tab and the automatic backups.
void _initBackupsFeature();
// The "A Propos" page (it reads the backups and the journal's verification).
void _initAboutFeature();
} // namespace wiring
