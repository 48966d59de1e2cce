/*
 * Lays out one weighing from top to bottom inside a scroll area: code header, title, detail rows
 * and first weight. All of it is built once in the constructor and the weighing is not kept, so a
 * later change to it does not show and another weighing needs a new widget. The builders return
 * finished blocks that the constructor stacks, and _buildDetailRows() hands its grid to _addRow()
 * for each line. The object names on the value labels identify each field apart from its French
 * caption.
 */
#include "features/weighings/presentation/widgets/second_weighing_details.h"

// Weighing journal
#include "features/weighings/domain/entities/manual_weight_mark.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "features/weighings/presentation/live_weight_display.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int labelColumnWidth = 120;
// Placeholder shared by the detail rows, the first weight and its date.
const QString dash = QStringLiteral("-");

QFrame *box(QWidget *parent)
{
    // The border is tied to the object name, so it stays on this frame and does not spread to
    // frames placed inside it. The name in the selector and the one set on the frame must remain
    // equal, or the border disappears.
    auto *frame = new QFrame(parent);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 8px; }")
                             .arg(QStringLiteral("weighingBox"), AppTheme::css(AppTheme::fieldBorder)));
    frame->setObjectName(QStringLiteral("weighingBox"));
    return frame;
}
} // namespace

SecondWeighingDetails::SecondWeighingDetails(const WeighingEntity &weighing, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("secondWeighingDetails"));
    // The content follows the width of the view, which lets long values wrap, and scrolling starts
    // once its minimum height no longer fits.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // Created without a parent: setWidget() below makes the scroll area its owner.
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setSpacing(16);
    // The blocks are created with the scroll area as parent, and adding them to this layout moves
    // them under the content widget, so they scroll with it.
    layout->addWidget(_buildCodeHeader(weighing));
    auto *title = new AppLabel(QStringLiteral("Details de la pesee"), content);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    layout->addWidget(title);
    layout->addWidget(_buildDetailRows(weighing));
    layout->addWidget(_buildFirstWeightBox(weighing));
    // Takes the spare height of a tall window, so the blocks keep their size and stay at the top.
    layout->addStretch();
    // Called last because a scroll area expects its widget to have its layout already when it is
    // handed over.
    setWidget(content);
}

QWidget *SecondWeighingDetails::_buildCodeHeader(const WeighingEntity &weighing)
{
    QFrame *header = box(this);
    auto *icon = new AppLabel(header);
    icon->setPixmap(AppIcon::pixmap(QStringLiteral("receipt"), QColor::fromRgba(AppTheme::primaryColor), 32));
    auto *caption = new AppLabel(QStringLiteral("Pesee en cours"), header);
    caption->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));
    auto *code = new AppLabel(weighing.weighingCode, header);
    code->setObjectName(QStringLiteral("secondWeighingCode"));
    code->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold;"));
    auto *texts = new QVBoxLayout;
    texts->addWidget(caption);
    texts->addWidget(code);
    auto *layout = new QHBoxLayout(header);
    layout->addWidget(icon);
    // The texts take the remaining width and the icon keeps its own.
    layout->addLayout(texts, 1);
    return header;
}

QWidget *SecondWeighingDetails::_buildDetailRows(const WeighingEntity &weighing)
{
    auto *container = new QWidget(this);
    auto *rows = new QGridLayout(container);
    rows->setContentsMargins(0, 0, 0, 0);
    // The caption column has the same 120 pixels as the captions themselves, and the value column
    // takes what is left, so the values line up.
    rows->setColumnMinimumWidth(0, labelColumnWidth);
    rows->setColumnStretch(1, 1);
    _addRow(rows, QStringLiteral("Client"), weighing.farmerName, QStringLiteral("detailClient"));
    _addRow(rows, QStringLiteral("Produit"), weighing.productName, QStringLiteral("detailProduct"));
    _addRow(rows, QStringLiteral("Mouvement"), weighing.movement, QStringLiteral("detailMovement"));
    _addRow(rows, QStringLiteral("Provenance"), weighing.origin, QStringLiteral("detailOrigin"));
    _addRow(rows, QStringLiteral("Contenant"), weighing.container, QStringLiteral("detailContainer"));
    _addRow(rows, QStringLiteral("Transporteur"), weighing.transporter, QStringLiteral("detailTransporter"));
    _addRow(rows, QStringLiteral("Immatriculation"), weighing.licensePlate, QStringLiteral("detailLicensePlate"));
    return container;
}

void SecondWeighingDetails::_addRow(QGridLayout *rows, const QString &label, const std::optional<QString> &value, const QString &objectName)
{
    // The row count grows with each line added, so each call lands below the one before and the
    // order of the calls is the order on screen. An empty grid already counts one row, so the
    // first line goes to row 1 and row 0 stays empty, taking no height.
    const int row = rows->rowCount();
    // Neither label is given a parent here. Adding them to the grid puts them under its container,
    // which then owns them.
    auto *name = new AppLabel(label);
    name->setFixedWidth(labelColumnWidth);
    name->setStyleSheet(QStringLiteral("color: #616161;"));
    // A missing value and an empty one look the same to the user: both become the dash.
    auto *text = new AppLabel(value && !value->isEmpty() ? *value : dash);
    text->setObjectName(objectName);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-weight: 500;"));
    rows->addWidget(name, row, 0);
    rows->addWidget(text, row, 1);
}

// The unit is added whether or not there is a weight, so a missing one reads "- kg", while a
// missing date is a dash alone. The manual mark comes after the unit.
QWidget *SecondWeighingDetails::_buildFirstWeightBox(const WeighingEntity &weighing)
{
    QFrame *frame = box(this);
    auto *title = new AppLabel(QStringLiteral("1ere Pesee"), frame);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    // Weighing journal: a first weight typed by an administrator is marked.
    auto *weight = new AppLabel((weighing.weight1 ? LiveWeightDisplay::formatWeight(*weighing.weight1) : dash) + QStringLiteral(" kg")
                                    + ManualWeightMark::suffix(weighing.weight1Manual),
                                frame);
    weight->setObjectName(QStringLiteral("firstWeightText"));
    weight->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold;"));
    // HH counts 24 hours, so five past three in the afternoon reads 15:05.
    auto *date = new AppLabel(weighing.weighingDate1 ? weighing.weighingDate1->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : dash, frame);
    date->setObjectName(QStringLiteral("firstWeightDate"));
    date->setStyleSheet(QStringLiteral("color: #616161;"));
    auto *line = new QHBoxLayout;
    line->addWidget(weight);
    // Pushes the date to the right edge, away from the weight.
    line->addStretch();
    line->addWidget(date);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(title);
    layout->addLayout(line);
    return frame;
}
