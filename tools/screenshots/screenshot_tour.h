#pragma once

#include <QCoro/QCoroTask>
#include <QDir>
#include <QMainWindow>

#include <functional>

class MainScreen;

// Walks through the application as a first user would and saves a picture at each stop: the
// set-up screen, the administrator's main layout, the clients page with a few producers, the
// settings tabs with a few records, the port test reading the scale simulator at `scaleUrl`, the
// weighing page and the reports on a generated history (home page, dashboard, weighings list, a
// weighing ticket), the log-in screen and the client display window.
class ScreenshotTour {
public:
    ScreenshotTour(QMainWindow &window, QDir outputDirectory, QString scaleUrl);

    // True when every picture was saved.
    QCoro::Task<bool> run();

private:
    QCoro::Task<bool> waitFor(std::function<bool()> condition, const char *what);
    bool save(QWidget &widget, const QString &name);
    MainScreen *mainScreen() const;
    QCoro::Task<> addProducers();
    QCoro::Task<> addSettingsRecords();
    QCoro::Task<bool> saveSettingsTabs();
    QCoro::Task<bool> saveSettingsTab(int index, std::function<bool()> ready, const QString &name);
    QCoro::Task<bool> savePortTest();
    void choose(const QString &menuTitle);
    QCoro::Task<bool> saveWeighingPages();
    QCoro::Task<> addHistory();
    QCoro::Task<bool> saveReportPages();
    QCoro::Task<bool> saveTicket();
    bool saveClientDisplay();

    QMainWindow &_window;
    QDir _output;
    QString _scaleUrl;
};
