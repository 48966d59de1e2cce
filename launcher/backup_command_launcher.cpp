/*
 * Recognises "backup" as the first argument and runs the database backup under a QCoreApplication,
 * returning the command's status as the exit status.
 */
#include "backup_command_launcher.h"

#include "core/platform/desktop_documents_directory.h"
#include "features/backups/presentation/command/database_backup_command.h"

#include <QCoreApplication>

#include <cstring>

bool BackupCommandLauncher::isRequested(int argc, char **argv)
{
    return argc > 1 && std::strcmp(argv[1], "backup") == 0;
}

int BackupCommandLauncher::run(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvelo"));
    DatabaseBackupCommand command(std::make_shared<DesktopDocumentsDirectory>());
    // Drops the program name and "backup", leaving just the command's own options.
    return command.run(QCoreApplication::arguments().mid(2));
}
