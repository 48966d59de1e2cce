#pragma once

#include "core/session/i_start_hook.h"

#include <QCoro/QCoroTask>

#include <memory>

class BackupService;

// The backups nobody asks for: one at the first start of each day (no backup of that day yet,
// by the clock) once the database is open, and one when the program ends. Failures are written
// on the standard output as the repositories write theirs; nothing is shown.
class AutomaticBackups : public IStartHook {
public:
    explicit AutomaticBackups(std::shared_ptr<BackupService> service);

    void onDatabaseOpened() override;
    void onQuit() override;

private:
    QCoro::Task<> _takeDailyBackup();

    std::shared_ptr<BackupService> _service;
    // The end-of-program backup needs a database that opened at least once.
    bool _databaseOpened = false;
};
