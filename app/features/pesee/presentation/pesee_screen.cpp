/*
 * Drives the weighing page between three views: the pending list, the first weighing's form and
 * the second weighing's form. Each change of view goes through _enter, which stores the mode and
 * the selected weighing, updates the top bar and replaces the body. The bodies come from the
 * builders given to the constructor, and their signals and callbacks lead back to _enter. The
 * button for the client window is separate from the mode and depends only on the functions in
 * _clientWindow.
 */
#include "features/pesee/presentation/pesee_screen.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_primary_button.h"
#include "core/common/app_theme.h"
#include "features/weighings/presentation/pending_weighings_list.h"
#include "features/weighings/presentation/second_weighing_form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// _layOutPage runs within the initializer list and creates the top bar's widgets, which _enter
// then uses. Members are initialized in their order of declaration, so one of those pointers
// declared after _body with an initializer of its own would be overwritten.
PeseeScreen::PeseeScreen(Builders builders, ClientWindowAction clientWindow, QWidget *parent)
    : QWidget(parent), _builders(std::move(builders)), _clientWindow(std::move(clientWindow)), _body(_layOutPage())
{
    setObjectName(QStringLiteral("PeseeScreen"));
    _enter(WeighingViewMode::list, std::nullopt);
    // The log-in's start-up may read the output mode after the page is built.
    if (_clientWindow.watch) {
        // From here on a change of the offer updates the button without a change of view. The page
        // passes itself along with the callback, which uses the page.
        _clientWindow.watch(this, [this] { _showClientWindowOffer(); });
    }
}

QBoxLayout *PeseeScreen::_layOutPage()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(_buildTopBar());
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    page->addLayout(body, 1);
    return body;
}

// Depends on its arguments alone. A second weighing without a selection gives the title without a
// code.
QString PeseeScreen::title(WeighingViewMode mode, const std::optional<WeighingEntity> &selected)
{
    switch (mode) {
    case WeighingViewMode::list:
        return QStringLiteral("Pesees");
    case WeighingViewMode::newWeighing:
        return QStringLiteral("Nouvelle pesee - 1ere pesee");
    case WeighingViewMode::secondWeighing:
        return QStringLiteral("2eme pesee - ") + (selected ? selected->weighingCode : QString());
    }
    return {};
}

QWidget *PeseeScreen::_buildTopBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("peseeTopBar"));
    _back = new QToolButton(bar);
    _back->setObjectName(QStringLiteral("peseeBackButton"));
    _back->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), QColor::fromRgba(AppTheme::primaryColor), 24));
    _back->setIconSize(QSize(24, 24));
    _back->setAutoRaise(true);
    _back->setToolTip(QStringLiteral("Retour"));
    connect(_back, &QToolButton::clicked, this, [this] { _showPendingList(); });
    _title = new AppLabel(bar);
    _title->setObjectName(QStringLiteral("peseeTitle"));
    _title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600;"));
    _newWeighing = new AppPrimaryButton(QStringLiteral("Nouvelle pesee"), QStringLiteral("add"), [this] { _showNewWeighingForm(); }, bar);
    _newWeighing->setObjectName(QStringLiteral("newWeighingButton"));
    _openClientWindow = new QPushButton(AppIcon::icon(QStringLiteral("desktop_windows"), QColor::fromRgba(AppTheme::primaryColor), 20),
                                        QStringLiteral("Ouvrir l'ecran client"), bar);
    _openClientWindow->setObjectName(QStringLiteral("openClientWindowButton"));
    _openClientWindow->setToolTip(QStringLiteral("Ouvre a nouveau la fenetre tournee vers le producteur"));
    connect(_openClientWindow, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a page built without this action must ignore
        // the click.
        if (_clientWindow.open) {
            _clientWindow.open();
        }
    });
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 12, 16, 0);
    layout->addWidget(_back);
    layout->addWidget(_title, 1);
    layout->addWidget(_openClientWindow);
    layout->addWidget(_newWeighing);
    return bar;
}

void PeseeScreen::_showNewWeighingForm()
{
    _enter(WeighingViewMode::newWeighing, std::nullopt);
}

void PeseeScreen::_showPendingList()
{
    _enter(WeighingViewMode::list, std::nullopt);
}

// The weighing comes by reference from the list's signal; _enter receives a copy of it, which no
// longer depends on the list whose place the form takes.
void PeseeScreen::_showSecondWeighing(const WeighingEntity &weighing)
{
    _enter(WeighingViewMode::secondWeighing, weighing);
}

void PeseeScreen::_onWeighingCreated()
{
    _showPendingList();
}

void PeseeScreen::_onWeighingCompleted()
{
    _showPendingList();
}

// The mode and the selection are stored first because the title and _buildBody read them. Leaving
// the second weighing also clears the selection, as the other views pass none.
void PeseeScreen::_enter(WeighingViewMode mode, std::optional<WeighingEntity> selected)
{
    _mode = mode;
    _selected = std::move(selected);
    _title->setText(title(_mode, _selected));
    // The back button and the new weighing button exclude each other: the list is the only view
    // with nothing to go back to, and the only one that starts a weighing.
    _back->setVisible(_mode != WeighingViewMode::list);
    _newWeighing->setVisible(_mode == WeighingViewMode::list);
    _showClientWindowOffer();
    _body.swap(_buildBody());
}

void PeseeScreen::_showClientWindowOffer()
{
    // The first test guards against an empty function, the second asks for the present answer,
    // which may differ from one call to the next.
    _openClientWindow->setVisible(_clientWindow.offered && _clientWindow.offered());
}

// Makes a new widget at each call, so returning to the list builds it again and does not bring
// back an earlier one.
QWidget *PeseeScreen::_buildBody()
{
    switch (_mode) {
    case WeighingViewMode::list: {
        PendingWeighingsList *list = _builders.pendingList(this);
        list->setObjectName(QStringLiteral("pending_list"));
        connect(list, &PendingWeighingsList::secondWeighingRequested, this,
                [this](const WeighingEntity &weighing) { _showSecondWeighing(weighing); });
        return list;
    }
    case WeighingViewMode::newWeighing: {
        // Two actions by position, the first for a created weighing. Both lead back to the list.
        NewWeighingForm *form = _builders.newWeighingForm({[this] { _onWeighingCreated(); }, [this] { _showPendingList(); }}, this);
        form->setObjectName(QStringLiteral("new_weighing"));
        return form;
    }
    case WeighingViewMode::secondWeighing:
        return _buildSecondWeighingBody();
    }
    return nullptr;
}

QWidget *PeseeScreen::_buildSecondWeighingBody()
{
    // _showSecondWeighing always supplies a weighing, so this covers a later caller that enters
    // the mode without one; the page then shows a message and does not dereference an empty
    // optional.
    if (!_selected) {
        auto *error = new AppLabel(QStringLiteral("Erreur: Aucune pesee selectionnee"), this);
        error->setObjectName(QStringLiteral("noSelectedWeighing"));
        error->setAlignment(Qt::AlignCenter);
        return error;
    }
    SecondWeighingForm *form = _builders.secondWeighingForm(*_selected, this);
    connect(form, &SecondWeighingForm::weighingCompleted, this, [this] { _onWeighingCompleted(); });
    connect(form, &SecondWeighingForm::backToListRequested, this, [this] { _showPendingList(); });
    return form;
}
