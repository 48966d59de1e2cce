/*
 * Keeps the user's choices in one WeighingsFilter, _selection, and shows them in two date fields
 * and three combo boxes. Each control writes its own criterion and then calls _changed, which
 * sends out the whole selection. In the other direction, setSelection and showChoices update the
 * controls without signals, so a receiver can call them in response without starting a loop.
 * Clearing has its own signal, clearRequested, in place of selectionChanged.
 */
#include "features/statistics/presentation/widgets/weighings_list_filter_card.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "features/statistics/presentation/widgets/weighings_list_date_field.h"
#include "features/statistics/presentation/widgets/weighings_list_flow_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// The entry for no restriction. It is added without item data, and that absence, not its text, is
// what the handlers test, so a client really named like this can still be selected.
const QString everything = QStringLiteral("Tous");
} // namespace

// The clock is copied into both date fields; moving it into the first would leave the second with
// a null pointer.
WeighingsListFilterCard::WeighingsListFilterCard(std::shared_ptr<Clock> clock, QWidget *parent)
    : QFrame(parent), _start(new WeighingsListDateField(QStringLiteral("Du"), clock, this)),
      _end(new WeighingsListDateField(QStringLiteral("Au"), clock, this)),
      _farmer(_nameChoice(QStringLiteral("farmerFilter"), &WeighingsFilter::farmerName)),
      _product(_nameChoice(QStringLiteral("productFilter"), &WeighingsFilter::productName)), _status(new QComboBox(this)),
      _clear(new QPushButton(AppIcon::icon(QStringLiteral("clear"), QColor::fromRgba(AppTheme::errorRed), 18),
                             QStringLiteral("Effacer"), this))
{
    setObjectName(QStringLiteral("weighingsFilterCard"));
    setStyleSheet(QStringLiteral("#weighingsFilterCard { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    _start->setObjectName(QStringLiteral("startDateField"));
    _end->setObjectName(QStringLiteral("endDateField"));
    connect(_start, &WeighingsListDateField::dateChosen, this, [this](std::optional<QDate> date) {
        // An empty date from a cleared field is stored as it is and removes this criterion.
        _selection.startDate = date;
        _changed();
    });
    connect(_end, &WeighingsListDateField::dateChosen, this, [this](std::optional<QDate> date) {
        _selection.endDate = date;
        _changed();
    });

    _status->setObjectName(QStringLiteral("statusFilter"));
    // The items are added before the signal is connected, because the first one changes the
    // current index from -1 to 0 and would otherwise report a selection during construction.
    _status->addItem(everything);
    _status->addItem(QStringLiteral("Terminee"), int(WeighingStatus::completed));
    _status->addItem(QStringLiteral("En cours"), int(WeighingStatus::inProgress));
    _status->addItem(QStringLiteral("Annulee"), int(WeighingStatus::cancelled));
    connect(_status, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant status = _status->currentData();
        // The status travels as an int in the item data and is turned back here; the first entry
        // has no data and gives no criterion.
        _selection.status = status.isValid() ? std::optional(WeighingStatus(status.toInt())) : std::nullopt;
        _changed();
    });

    _clear->setObjectName(QStringLiteral("clearFiltersButton"));
    _clear->setFlat(true);
    _clear->setCursor(Qt::PointingHandCursor);
    _clear->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(AppTheme::errorRed)));
    // Stays hidden until showChoices reports a filter with a criterion.
    _clear->hide();
    connect(_clear, &QPushButton::clicked, this, [this] {
        // clearSelection emits nothing, so the request has to be signalled separately afterwards.
        clearSelection();
        Q_EMIT clearRequested();
    });

    auto *title = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(AppIcon::pixmap(QStringLiteral("filter_list"), QColor::fromRgba(AppTheme::primaryColor), 20));
    auto *heading = new AppLabel(QStringLiteral("Filtres"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    title->addWidget(icon);
    title->addWidget(heading);
    title->addStretch();
    title->addWidget(_clear);

    auto *controls = new QWidget(this);
    auto *flow = new WeighingsListFlowLayout(controls);
    flow->addWidget(_start);
    flow->addWidget(_end);
    flow->addWidget(_titled(QStringLiteral("Client"), _farmer, 200));
    flow->addWidget(_titled(QStringLiteral("Produit"), _product, 200));
    flow->addWidget(_titled(QStringLiteral("Statut"), _status, 180));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(8);
    layout->addLayout(title);
    layout->addWidget(controls);
}

QWidget *WeighingsListFilterCard::_titled(const QString &title, QWidget *control, int width)
{
    auto *box = new QWidget(this);
    // The fixed width keeps a long name in a combo box from widening its field.
    box->setFixedWidth(width);
    auto *heading = new AppLabel(title, box);
    heading->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));
    control->setParent(box);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(heading);
    layout->addWidget(control);
    return box;
}

// The pointer to member says which criterion this box writes, so one handler serves both the
// client and the product. As with the status, the first item goes in before the connection is
// made.
QComboBox *WeighingsListFilterCard::_nameChoice(const QString &objectName, std::optional<QString> WeighingsFilter::*criterion)
{
    auto *choice = new QComboBox(this);
    choice->setObjectName(objectName);
    choice->addItem(everything);
    connect(choice, &QComboBox::currentIndexChanged, this, [this, choice, criterion] {
        const QVariant name = choice->currentData();
        _selection.*criterion = name.isValid() ? std::optional(name.toString()) : std::nullopt;
        _changed();
    });
    return choice;
}

void WeighingsListFilterCard::_fillNames(QComboBox *choice, const QStringList &names, const std::optional<QString> &selected)
{
    // Clearing and refilling move the current index. Unblocked, that would run the handler, wipe
    // the stored criterion and emit selectionChanged for something the user did not do.
    const QSignalBlocker quiet(choice);
    choice->clear();
    choice->addItem(everything);
    for (const QString &name : names) {
        // The name is both text and data, so findData can locate it later.
        choice->addItem(name, name);
    }
    // A selected name that no weighing bears any more stays shown, so the control tells the truth.
    if (selected && !names.contains(*selected)) {
        choice->addItem(*selected, *selected);
    }
    // Names A and B with C selected give the entries Tous, A, B, C and index 3. Since a missing
    // name was just added, findData finds a match here; without a selection index 0 applies.
    choice->setCurrentIndex(selected ? choice->findData(*selected) : 0);
}

// Rebuilds the name lists around the criteria in _selection, so new choices do not lose the user's
// selection. Whether the clear button shows is decided by the caller's flag, not by _selection.
void WeighingsListFilterCard::showChoices(const QStringList &farmerNames, const QStringList &productNames, bool filterHasCriterion)
{
    _fillNames(_farmer, farmerNames, _selection.farmerName);
    _fillNames(_product, productNames, _selection.productName);
    _clear->setVisible(filterHasCriterion);
}

void WeighingsListFilterCard::setSelection(const WeighingsFilter &selection)
{
    _selection = selection;
    _start->setDate(selection.startDate);
    _end->setDate(selection.endDate);
    for (QComboBox *choice : {_farmer, _product}) {
        // Blocks one box for one pass of the loop. _selection already holds the new values, so the
        // handlers have nothing to add.
        const QSignalBlocker quiet(choice);
        const std::optional<QString> &name = choice == _farmer ? selection.farmerName : selection.productName;
        // The name may not be in the list yet, for instance before the first showChoices. Without
        // this entry findData would give -1 and the box would appear blank.
        if (name && choice->findData(*name) < 0) {
            choice->addItem(*name, *name);
        }
        choice->setCurrentIndex(name ? choice->findData(*name) : 0);
    }
    // Blocks the status box until the method returns, so setting its index stays silent too.
    const QSignalBlocker quiet(_status);
    _status->setCurrentIndex(selection.status ? _status->findData(int(*selection.status)) : 0);
}

// Goes through setSelection, so the controls are reset silently and it is up to the caller to tell
// others.
void WeighingsListFilterCard::clearSelection()
{
    setSelection(WeighingsFilter{});
}

void WeighingsListFilterCard::_changed()
{
    // Hands over all criteria at once, so a receiver can replace its filter without merging single
    // changes.
    Q_EMIT selectionChanged(_selection);
}
