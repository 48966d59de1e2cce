#pragma once

#include <QUrl>

// The back-end's base address: a setting of the HTTP client, given to the launcher with
// --backend-url and fixed before the application's entry point runs.
class BackendAddress {
public:
    static QUrl defaultUrl() { return QUrl(QStringLiteral("http://127.0.0.1:8787")); }
    static QUrl current();
    static void set(const QUrl &url);
};
