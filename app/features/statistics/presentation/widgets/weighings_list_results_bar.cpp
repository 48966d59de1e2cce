/*
 * Builds the row of figures and export buttons and passes the clicks on as signals; it runs no
 * export itself. Its owner feeds it through showFigures() and showExporting(). Each stores one
 * part of the state, the listed count or the export flag, and _refreshButtons() works out from
 * both what is visible, so the two may be called in any order.
 */
#include "features/statistics/presentation/widgets/weighings_list_results_bar.h"

#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "core/common/record_table_view.h"
#include "features/statistics/presentation/widgets/weighings_list_texts.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QToolButton>

WeighingsListResultsBar::WeighingsListResultsBar(QWidget *parent)
    : QWidget(parent), _listed(new AppLabel(this)), _weight(new AppLabel(this)),
      _pdf(RecordTableView::actionButton(QStringLiteral("picture_as_pdf"), QColor::fromRgba(AppTheme::errorRed),
                                         QStringLiteral("Exporter en PDF"), QStringLiteral("exportPdfButton"), this)),
      _word(RecordTableView::actionButton(QStringLiteral("description"), QColor(0x15, 0x65, 0xC0),
                                          QStringLiteral("Exporter en Word"), QStringLiteral("exportWordButton"), this)),
      _progress(new QProgressBar(this)), _total(new AppLabel(this))
{
    _listed->setObjectName(QStringLiteral("listedCount"));
    _listed->setStyleSheet(QStringLiteral("font-weight: 600;"));
    _weight->setObjectName(QStringLiteral("listedWeight"));
    _weight->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(AppTheme::css(AppTheme::primaryColor)));
    _total->setObjectName(QStringLiteral("totalCount"));
    _total->setStyleSheet(QStringLiteral("color: #757575;"));
    _progress->setObjectName(QStringLiteral("exportProgress"));
    // A range from 0 to 0 makes QProgressBar show a moving busy bar, as no share of the work done
    // is reported to this widget.
    _progress->setRange(0, 0);
    _progress->setTextVisible(false);
    _progress->setFixedSize(48, 6);
    connect(_pdf, &QToolButton::clicked, this, &WeighingsListResultsBar::pdfRequested);
    connect(_word, &QToolButton::clicked, this, &WeighingsListResultsBar::wordRequested);
    // The spreadsheet export beside the two documents.
    _csv = RecordTableView::actionButton(QStringLiteral("table_chart"), QColor::fromRgba(AppTheme::primaryColor),
                                         QStringLiteral("Exporter en CSV"), QStringLiteral("exportCsvButton"), this);
    connect(_csv, &QToolButton::clicked, this, &WeighingsListResultsBar::csvRequested);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(16);
    layout->addWidget(_listed);
    layout->addWidget(_weight);
    layout->addWidget(_pdf);
    layout->addWidget(_word);
    layout->addWidget(_csv);
    layout->addWidget(_progress);
    // The stretch takes the spare width and pushes the total to the far end of the row.
    layout->addStretch();
    layout->addWidget(_total);
    // The count is still 0, so this hides the three buttons and the bar until figures arrive. It
    // must come after _csv is created, which happens in the body and not in the initialiser list.
    _refreshButtons();
}

void WeighingsListResultsBar::showFigures(qint64 listedCount, double completedNetWeight, qint64 totalCount)
{
    // Kept as a number because the visibility of the buttons depends on it, not only the text.
    _listedCount = listedCount;
    _listed->setText(QString::number(listedCount) + QStringLiteral(" pesee(s)"));
    _weight->setText(QStringLiteral("Poids total: ") + WeighingsListTexts::kilograms(completedNetWeight));
    _total->setText(QStringLiteral("sur ") + QString::number(totalCount) + QStringLiteral(" au total"));
    _refreshButtons();
}

void WeighingsListResultsBar::showExporting(bool exporting)
{
    _exporting = exporting;
    _refreshButtons();
}

void WeighingsListResultsBar::_refreshButtons()
{
    const bool offered = _listedCount > 0;
    // With 12 listed and no export running, the three buttons show; with 12 listed and an export
    // running, only the bar does. With 0 listed all four are hidden, even during an export. Hidden
    // widgets take no room in the row, so the bar appears where the buttons stood.
    _pdf->setVisible(offered && !_exporting);
    _word->setVisible(offered && !_exporting);
    _csv->setVisible(offered && !_exporting);
    _progress->setVisible(offered && _exporting);
}
