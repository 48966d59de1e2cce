#pragma once

// What a feature runs once the main screen has opened the database file, and when the
// application ends. The main screen calls it and knows nothing of what it runs.
class IStartHook {
public:
    virtual ~IStartHook() = default;

    // Called each time the main screen has opened the database (at start, after "Reessayer", after
    // a restore). Returns at once; the work goes on in the background.
    virtual void onDatabaseOpened() = 0;
    // Called once when the application's event loop ends; may take its time, nothing is shown.
    virtual void onQuit() = 0;
};
