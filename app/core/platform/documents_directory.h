#pragma once

#include <QString>

// The user's documents directory for the application: the database file and exported
// documents live there.
class IDocumentsDirectory {
public:
    virtual ~IDocumentsDirectory() = default;
    // An empty text when the platform cannot tell.
    virtual QString path() const = 0;
};
