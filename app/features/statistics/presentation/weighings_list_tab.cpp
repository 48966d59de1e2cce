/*
 * Shows the states of a weighings list cubit as widgets and turns clicks into calls on that cubit,
 * the exporter and the optional void and ticket features. The constructor subscribes to the cubit,
 * reload() starts a read, and _show() picks the body for the state that comes back. The list's
 * widgets are built on a success and refilled by later ones while they stay on screen. Exports are
 * coroutines that may outlive the tab, so they watch it through a QPointer. enableTickets()
 * belongs before the list is built, because the ticket buttons are decided there.
 */
#include "features/statistics/presentation/weighings_list_tab.h"

// The weighing journal
#include "core/common/app_notice.h"
#include "features/weighings/presentation/widgets/void_reason_dialog.h"
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_notice.h"
#include "core/common/app_theme.h"
#include "core/common/loading_widget.h"
#include "core/utils/clock.h"
#include "core/utils/overloaded.h"
#include "features/statistics/domain/services/i_weighings_exporter.h"
#include "features/statistics/presentation/widgets/weighings_list_card_delegate.h"
#include "features/statistics/presentation/widgets/weighings_list_filter_card.h"
#include "features/statistics/presentation/widgets/weighings_list_model.h"
#include "features/statistics/presentation/widgets/weighings_list_results_bar.h"

#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Stacks an icon, a text and an optional widget between two equal stretches, which keeps them at
// mid-height. The box takes over text and below as children but has no parent itself, so the
// caller must place it in something that owns it.
QWidget *centredMessage(const QString &icon, QColor iconColor, AppLabel *text, QWidget *below = nullptr)
{
    auto *box = new QWidget;
    auto *picture = new QLabel(box);
    picture->setPixmap(AppIcon::pixmap(icon, iconColor, 48));
    picture->setAlignment(Qt::AlignCenter);
    text->setParent(box);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto *layout = new QVBoxLayout(box);
    layout->addStretch();
    layout->addWidget(picture);
    layout->addWidget(text);
    if (below) {
        below->setParent(box);
        layout->addWidget(below, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    return box;
}

} // namespace

WeighingsListTab::WeighingsListTab(Services services, QWidget *parent)
    : QWidget(parent), _services(std::move(services)), _body(new QVBoxLayout(this)), _model(new WeighingsListModel(this))
{
    setObjectName(QStringLiteral("WeighingsListTab"));
    _body.layout()->setContentsMargins(0, 0, 0, 0);
    // The observer ignores its argument and reads the cubit's current state, so _show() works from
    // the full state variant.
    _services.cubit->observe(this, [this](const auto &) { _show(_services.cubit->state()); });
}

void WeighingsListTab::reload()
{
    _services.cubit->loadWeighings();
}

// One branch per alternative of the state, so a new alternative needs its own branch here. Loading
// and failure take the pages from the model before the body changes, so that it does not hold on
// to a list that is no longer shown.
void WeighingsListTab::_show(const WeighingsListState &state)
{
    std::visit(Overloaded{[this](const WeighingsListInitial &) { _body.swap(nullptr); },
                          [this](const WeighingsListLoading &) {
                              _model->setPages(nullptr);
                              _body.swap(new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor)));
                          },
                          [this](const WeighingsListSuccess &success) { _showSuccess(success); },
                          [this](const WeighingsListFailure &failed) {
                              _model->setPages(nullptr);
                              _body.swap(_buildFailure(failed.failure.message()));
                          }},
               state);
}

QWidget *WeighingsListTab::_buildFailure(const QString &message)
{
    auto *text = new AppLabel(QStringLiteral("Erreur: ") + message);
    text->setObjectName(QStringLiteral("weighingsListError"));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(AppTheme::errorRed)));
    auto *retry = new QPushButton(AppIcon::icon(QStringLiteral("refresh"), Qt::white, 18), QStringLiteral("Reessayer"));
    retry->setObjectName(QStringLiteral("retryButton"));
    // Retrying takes the same path as the page's refresh; this message stays until a later state
    // replaces the body.
    connect(retry, &QPushButton::clicked, this, [this] { reload(); });
    return centredMessage(QStringLiteral("error_outline"), QColor::fromRgba(AppTheme::errorRed), text, retry);
}

// Creates the controls and the list and stores them in members that point into the returned
// widget. They are children of that widget and die with it, so _content, which becomes null at
// that moment, tells whether they can still be used.
QWidget *WeighingsListTab::_buildContent()
{
    auto *content = new QWidget;
    _filterCard = new WeighingsListFilterCard(_services.clock, content);
    connect(_filterCard, &WeighingsListFilterCard::selectionChanged, this,
            [this](const WeighingsFilter &selection) { _services.cubit->applyFilter(selection); });
    connect(_filterCard, &WeighingsListFilterCard::clearRequested, this, [this] { _services.cubit->clearFilters(); });

    _resultsBar = new WeighingsListResultsBar(content);
    // _exporting belongs to the tab and outlasts these widgets, so a bar rebuilt in the middle of
    // an export starts out showing it.
    _resultsBar->showExporting(_exporting);
    connect(_resultsBar, &WeighingsListResultsBar::pdfRequested, this, [this] { _export(ExportKind::pdf); });
    connect(_resultsBar, &WeighingsListResultsBar::wordRequested, this, [this] { _export(ExportKind::word); });
    connect(_resultsBar, &WeighingsListResultsBar::csvRequested, this, [this] { _export(ExportKind::csv); });

    _listOrEmpty = new QStackedWidget(content);
    _list = new QListView(_listOrEmpty);
    _list->setObjectName(QStringLiteral("weighingsList"));
    _list->setModel(_model);
    auto *cards = new WeighingsListCardDelegate(_list);
    // Read once per build: ticket actions given later do not bring up the buttons until the
    // content is built again.
    cards->setShowsTicketButton(bool(_ticketActions));
    connect(cards, &WeighingsListCardDelegate::ticketRequested, this, [this](int row) { askTicket(row); });
    _list->setItemDelegate(cards);
    // Lets Qt measure one card and use its size for the rest instead of asking for each row, which
    // a very long list depends on. The cards must therefore all have the same height.
    _list->setUniformItemSizes(true);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));

    auto *emptyText = new AppLabel(QStringLiteral("Aucune pesee trouvee"));
    emptyText->setObjectName(QStringLiteral("weighingsListEmptyText"));
    emptyText->setStyleSheet(QStringLiteral("color: #757575; font-size: 16px;"));
    _empty = centredMessage(QStringLiteral("inbox"), QColor(0xBD, 0xBD, 0xBD), emptyText);
    _empty->setObjectName(QStringLiteral("weighingsListEmpty"));
    _listOrEmpty->addWidget(_list);
    _listOrEmpty->addWidget(_empty);

    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(_filterCard);
    layout->addWidget(_resultsBar);
    layout->addWidget(_listOrEmpty, 1);
    return content;
}

void WeighingsListTab::_showSuccess(const WeighingsListSuccess &success)
{
    // _content is null before the first build and after its widget is destroyed; the comparison
    // also catches a widget that still exists but has been replaced as the body by the spinner or
    // an error. Two successes in a row keep the same widgets, and with them what the user is
    // typing or has chosen.
    if (!_content || _body.current() != _content) {
        _content = _buildContent();
        _body.swap(_content);
        // A list read again (the page's refresh) keeps the filter in force: the controls show it.
        _filterCard->setSelection(success.filter);
    }
    // The controls keep what the user chose; only "Effacer" follows the filter in force.
    _filterCard->showChoices(success.farmerNames, success.productNames, success.filter.hasCriterion());
    _resultsBar->showFigures(success.listedCount, success.completedNetWeight, success.totalCount);
    _model->setPages(success.pages);
    // The listed count decides, not the total: 0 listed out of 40 shows the empty message, just as
    // an empty journal does.
    _listOrEmpty->setCurrentWidget(success.listedCount > 0 ? _list : _empty);
}

// Reads the weighings for the filter in force, has the exporter write them and reports the
// outcome. The tab can be destroyed during each co_await, so whatever is needed afterwards is
// copied into locals first, and members are used again only once alive has been checked.
QCoro::Task<> WeighingsListTab::_export(ExportKind kind)
{
    const auto *success = _services.cubit->as<WeighingsListSuccess>();
    // There is no co_await between this test and setting the flag, so a second click during an
    // export returns here.
    if (_exporting || !success) {
        co_return;
    }
    QPointer<WeighingsListTab> alive(this);
    _exporting = true;
    _resultsBar->showExporting(true);
    // success points into the cubit's state, which can change while the read is awaited, so the
    // filter is copied rather than referenced.
    const WeighingsFilter filter = success->filter;
    const auto getFilteredWeighings = _services.getFilteredWeighings;
    const auto exporter = _services.exporter;
    const Result<QList<WeighingEntity>> read = co_await getFilteredWeighings->call(filter);
    WeighingsExportOutcome outcome;
    // A failed read is stored like a failed export, so both reach the user through the same
    // message. If the tab has gone after the read, no document is written; if it goes during the
    // writing, the local exporter pointer keeps the service alive and only the notice is dropped.
    if (const auto failure = read.failure()) {
        outcome.failure = failure->message();
    } else if (alive) {
        const QList<WeighingEntity> &weighings = read.value();
        switch (kind) {
        case ExportKind::pdf: outcome = co_await exporter->exportToPdf(filter, weighings); break;
        case ExportKind::word: outcome = co_await exporter->exportToWord(filter, weighings); break;
        case ExportKind::csv: outcome = co_await exporter->exportToCsv(filter, weighings); break;
        }
    }
    if (!alive) {
        co_return;
    }
    _showExportOutcome(kind, outcome);
    _exporting = false;
    // The list may have been reloaded during the export. The bar reached here can then be a newer
    // one, built with the exporting look, or there may be none because the content was destroyed.
    if (_content) {
        _resultsBar->showExporting(false);
    }
}

// The weighing journal

void WeighingsListTab::enableVoid(std::shared_ptr<VoidWeighingCubit> voidWeighing, const WeighingPermissions &permissions)
{
    // Until this is called _voidWeighing is null, and both the context menu and askVoid() leave
    // without offering anything.
    _voidWeighing = std::move(voidWeighing);
    _permissions = permissions;
    _voidWeighing->observe(this, [this](const auto &) { _onVoidState(_voidWeighing->state()); });
}

// Offers the void entry for the card under the pointer. The other cases go to QWidget's handler,
// which ignores the event so that a parent widget can still respond to it.
void WeighingsListTab::contextMenuEvent(QContextMenuEvent *event)
{
    if (!_voidWeighing || !_list || !_permissions.mayVoid()) {
        return QWidget::contextMenuEvent(event);
    }
    // indexAt() expects viewport coordinates while the event carries screen ones. Beside the cards
    // the index is invalid and its row is -1, which leaves weighing null.
    const int row = _list->indexAt(_list->viewport()->mapFromGlobal(event->globalPos())).row();
    const WeighingEntity *weighing = row >= 0 ? _model->weighingAt(row) : nullptr;
    if (!weighing || weighing->status == WeighingStatus::cancelled) {
        return QWidget::contextMenuEvent(event);
    }
    // popup() returns at once, so the menu lives on the heap and deletes itself when it closes.
    // The entry carries just the row, and askVoid() repeats the checks when it is chosen.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Annuler la pesee"), this, [this, row] { askVoid(row); });
    menu->popup(event->globalPos());
}

void WeighingsListTab::askVoid(int row)
{
    const WeighingEntity *weighing = _model->weighingAt(row);
    // askVoid() is public, so it cannot count on the menu's checks. A weighing without an id is
    // refused, and so is a new request while an earlier one is still loading.
    if (!_voidWeighing || !_permissions.mayVoid() || !weighing || !weighing->id || weighing->status == WeighingStatus::cancelled
        || _voidWeighing->is<VoidWeighingLoading>()) {
        return;
    }
    // The callback copies the code instead of keeping the weighing pointer, which belongs to the
    // model. The code is stored before call(), so it is in place when _onVoidState() names the
    // weighing in its notice.
    VoidReasonDialog::ask(*weighing, _permissions.userId, this, [this, code = weighing->weighingCode](const WeighingVoid &request) {
        _voidedCode = code;
        _voidWeighing->call(request);
    });
}

// Reacts to the two final states and lets the others pass. Success reads the list again so that
// the card shows its new status; a failure leaves the list as it is.
void WeighingsListTab::_onVoidState(const VoidWeighingState &state)
{
    if (std::holds_alternative<VoidWeighingSuccess>(state)) {
        AppNotice::showSuccess(this, QStringLiteral("Pesee ") + _voidedCode + QStringLiteral(" annulee"));
        reload();
    } else if (const auto *failed = std::get_if<VoidWeighingFailed>(&state)) {
        AppNotice::showError(this, QStringLiteral("Erreur: ") + failed->failure.message());
    }
}

namespace {

// The parameters are taken by value because the coroutine goes on after its caller has returned,
// when references would dangle. The window is tested after the wait, since it may have closed in
// the meantime.
QCoro::Task<> openFolderOrSay(QPointer<QWidget> window, std::shared_ptr<IWeighingsExporter> exporter, QString filePath)
{
    QCoro::Task<bool> opening = exporter->openFolderOf(filePath);
    if (!co_await std::move(opening) && window) {
        AppNotice::showError(window, QStringLiteral("Ouverture du dossier impossible: ")
                                         + QDir::toNativeSeparators(QFileInfo(filePath).absolutePath()));
    }
}

} // namespace

// A document written that no program opened is no success to hide: its path, and its folder to
// open instead.
void WeighingsListTab::_showExportOutcome(ExportKind kind, const WeighingsExportOutcome &outcome)
{
    // A failure is tested first, and then neither opened nor filePath is read.
    if (outcome.failure) {
        const QString prefix =
            _byKind(kind, QStringLiteral("Erreur export PDF: "), QStringLiteral("Erreur export CSV: "), QStringLiteral("Erreur export Word: "));
        AppNotice::showError(this, prefix + *outcome.failure);
        return;
    }
    if (outcome.opened) {
        AppNotice::showSuccess(this, _byKind(kind, QStringLiteral("PDF genere et ouvert"), QStringLiteral("Fichier CSV genere et ouvert"),
                                             QStringLiteral("Document Word genere et ouvert")));
        return;
    }
    const QString path = QDir::toNativeSeparators(outcome.filePath);
    // The notice's button can be clicked after this tab is gone, so its action captures the
    // guarded window, the exporter and the path, not this. The captured path keeps its original
    // form for the exporter; the displayed one has native separators, so on Windows C:/a/b.csv
    // reads C:\a\b.csv.
    const QPointer<QWidget> window(this->window());
    const std::shared_ptr<IWeighingsExporter> exporter = _services.exporter;
    const QString filePath = outcome.filePath;
    const QString written =
        _byKind(kind, QStringLiteral("PDF genere: "), QStringLiteral("Fichier CSV genere: "), QStringLiteral("Document Word genere: "));
    AppNotice::showSuccess(this, written + path + QStringLiteral("\nAucun programme n'a pu l'ouvrir."),
                           {{openFolderText, [window, exporter, filePath] { openFolderOrSay(window, exporter, filePath); }}});
}

// The texts come in the order pdf, csv, word, unlike the enum's pdf, word, csv. All three are
// strings, so swapped arguments would compile and name the wrong kind. Word is returned after the
// switch, which gives every path a value.
QString WeighingsListTab::_byKind(ExportKind kind, const QString &pdf, const QString &csv, const QString &word)
{
    switch (kind) {
    case ExportKind::pdf: return pdf;
    case ExportKind::csv: return csv;
    case ExportKind::word: break;
    }
    return word;
}

// Weighing tickets

QMenu *WeighingsListTab::askTicket(int row)
{
    const WeighingEntity *weighing = _model->weighingAt(row);
    // A null result tells the caller that no menu was opened: tickets are not enabled, the row has
    // no weighing, or the weighing has no id or is not completed.
    if (!_ticketActions || !weighing || !weighing->id || weighing->status != WeighingStatus::completed) {
        return nullptr;
    }
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ticketMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The actions are requested again each time the menu opens, for this weighing's id. Passing
    // this as context disconnects them if the tab is destroyed.
    for (const AppNotice::Action &action : _ticketActions(this, *weighing->id)) {
        menu->addAction(action.text, this, action.run);
    }
    // The delegate's signal gives a row and no position, so the menu opens at the mouse pointer.
    // The returned pointer is valid only until the menu closes, because closing deletes it.
    menu->popup(QCursor::pos());
    return menu;
}
