/*
 * Builds the shared layout around a screen's own content: a gradient painted by the frame itself,
 * a transparent scroll area over it, and a fixed-width card centred inside. The constructor builds
 * the card, and with it the content layout, so derived constructors can add their widgets straight
 * away. These land between the title and the version line, although both were placed earlier.
 */
#include "features/authentication/presentation/widgets/auth_card_frame.h"

#include "core/common/app_icon.h"
#include "core/common/app_theme.h"
#include "core/constants/app_gaps.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include "core/common/app_label.h"
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A 48-pixel icon centred in an 80-pixel square leaves a coloured margin of 16 pixels on each
// side.
QLabel *logo(QWidget *parent)
{
    auto *label = new AppLabel(parent);
    label->setObjectName(QStringLiteral("authLogo"));
    label->setFixedSize(80, 80);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(AppIcon::pixmap(QStringLiteral("scale"), Qt::white, 48));
    label->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 20px;").arg(AppTheme::css(AppTheme::primaryColor)));
    return label;
}

} // namespace

AuthCardFrame::AuthCardFrame(int cardWidth, QWidget *parent) : QWidget(parent)
{
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the inner widget grow with the window, which gives the stretches room to centre the
    // card. When the window is smaller than the content needs, scroll bars appear instead.
    scroll->setWidgetResizable(true);
    // The gradient is painted on the frame behind the scroll area, so both the area and its inner
    // widget must be transparent for it to show.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget#authViewport { background: transparent; }"));

    auto *viewport = new QWidget;
    viewport->setObjectName(QStringLiteral("authViewport"));
    auto *centring = new QVBoxLayout(viewport);
    centring->setContentsMargins(24, 24, 24, 24);
    // The card sits in a row between stretches rather than being aligned: an aligned item gets its
    // size hint, which ignores the extra lines of its wrapped texts and squeezed the fields.
    auto *row = new QHBoxLayout;
    row->addStretch();
    // _buildCard also sets _content; until it has run, contentLayout() returns null.
    row->addWidget(_buildCard(cardWidth));
    row->addStretch();
    // Equal stretches above and below the row centre the card vertically, as those in the row do
    // horizontally.
    centring->addStretch();
    centring->addLayout(row);
    centring->addStretch();
    // The scroll area takes ownership of the widget, which is why it was created without a parent.
    scroll->setWidget(viewport);
    scroll->viewport()->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

QWidget *AuthCardFrame::_buildCard(int cardWidth)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("authCard"));
    // The fixed width includes the side margins: a card of 420 leaves 420 - 40 - 40 = 340 pixels
    // for the content.
    card->setFixedWidth(cardWidth);
    card->setAttribute(Qt::WA_StyledBackground);
    // Limited to the card by its object name, so the white fill and round corners do not spread to
    // the widgets inside it.
    card->setStyleSheet(QStringLiteral("QWidget#authCard { background-color: white; border-radius: 24px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, 70));
    card->setGraphicsEffect(shadow);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(40, 40, 40, 24);
    layout->setSpacing(AppGaps::medium);
    layout->addWidget(logo(card), 0, Qt::AlignHCenter);

    auto *title = new AppLabel(QStringLiteral("TARVELO"), card);
    title->setObjectName(QStringLiteral("authTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 32px; font-weight: bold; letter-spacing: 2px;")
                             .arg(AppTheme::css(AppTheme::primaryColor)));
    layout->addWidget(title);

    // Added empty at this point to reserve the place; widgets inserted later by the derived screen
    // still appear above the version line.
    _content = new QVBoxLayout;
    _content->setSpacing(AppGaps::large);
    layout->addLayout(_content);

    auto *version = new AppLabel(QStringLiteral("Version 0.1.0"), card);
    version->setObjectName(QStringLiteral("authVersion"));
    version->setAlignment(Qt::AlignCenter);
    version->setStyleSheet(QStringLiteral("color: #B0B0B0; font-size: 11px;"));
    layout->addSpacing(AppGaps::large);
    layout->addWidget(version);
    return card;
}

void AuthCardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Built from the current rectangle at each paint, so the diagonal keeps running from corner to
    // corner after a resize.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor(AppTheme::primaryColor));
    gradient.setColorAt(1, QColor(AppTheme::secondaryGreen));
    painter.fillRect(rect(), gradient);
}
