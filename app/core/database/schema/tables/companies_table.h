#pragma once

// The companies a user may belong to. Nothing reads or writes it; it exists for users.company_id.
struct CompaniesTable {
    static constexpr const char *name = "companies";
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"companies\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
        "\"remote_id\" TEXT NULL, "
        "\"company_name\" TEXT NOT NULL, "
        "\"manager_last_name\" TEXT NULL, "
        "\"manager_first_name\" TEXT NULL, "
        "\"phone\" TEXT NOT NULL UNIQUE, "
        "\"email\" TEXT NULL, "
        "\"address\" TEXT NULL, "
        "\"sync_status\" TEXT NOT NULL DEFAULT 'pending', "
        "\"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
        "\"updated_at\" INTEGER NULL)";
};
