#pragma once

#include <QWidget>

class AppLabel;
class QProgressBar;
class QToolButton;

// The line over the weighings list: "<n> pesee(s)", "Poids total: <kg> kg" (completed ones only),
// the export buttons while something is listed (a small progress bar in their place while an
// export runs), and "sur <n> au total".
class WeighingsListResultsBar : public QWidget {
    Q_OBJECT
public:
    explicit WeighingsListResultsBar(QWidget *parent = nullptr);

    void showFigures(qint64 listedCount, double completedNetWeight, qint64 totalCount);
    void showExporting(bool exporting);

Q_SIGNALS:
    void pdfRequested();
    void wordRequested();
    void csvRequested();

private:
    void _refreshButtons();

    AppLabel *_listed;
    AppLabel *_weight;
    QToolButton *_pdf;
    QToolButton *_word;
    QToolButton *_csv = nullptr;
    QProgressBar *_progress;
    AppLabel *_total;
    qint64 _listedCount = 0;
    bool _exporting = false;
};
