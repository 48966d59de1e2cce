// tarvelo-backup-test-writer <database file>: another program that keeps writing weighings into
// the file, ten per transaction, until it is stopped. Prints "started" after its first commit.
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Never outlives the test that started it, even when that test crashes.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <database file>\n", argv[0]);
        return 2;
    }
    sqlite3 *database = nullptr;
    if (sqlite3_open_v2(argv[1], &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(database));
        return 1;
    }
    sqlite3_busy_timeout(database, 10000);
    const std::string prefix = "writer-" + std::to_string(::getpid()) + "-";
    for (long transaction = 0;; ++transaction) {
        std::string sql = "BEGIN IMMEDIATE;";
        for (int i = 0; i < 10; ++i) {
            sql += "INSERT INTO weighings (weighing_code, weight1, status) VALUES ('" + prefix + std::to_string(transaction * 10 + i)
                   + "', 1000.5, 'in_progress');";
        }
        sql += "COMMIT;";
        char *error = nullptr;
        if (sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", error ? error : "error");
            sqlite3_free(error);
            sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
            continue;
        }
        if (transaction == 0) {
            std::printf("started\n");
            std::fflush(stdout);
        }
    }
}
