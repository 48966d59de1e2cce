/*
 * Lays out the labels once in the constructor, from the company name and the moment passed in, and
 * paints the rounded gradient behind them whenever the widget is redrawn. The labels keep a
 * transparent background so that the gradient shows through. Nothing is kept of the moment, so
 * another time on display takes a new header.
 */
#include "features/home/presentation/widgets/welcome_header.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "features/home/presentation/home_texts.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int cornerRadius = 16;

// Puts the common white-on-transparent style before the caller's own, which can thus override it.
AppLabel *whiteLabel(const QString &text, const QString &objectName, const QString &style, QWidget *parent)
{
    auto *label = new AppLabel(text, parent);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent; ") + style);
    return label;
}
} // namespace

WelcomeHeader::WelcomeHeader(const QString &companyName, const QDateTime &moment, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("welcomeHeader"));
    auto *greeting = whiteLabel(HomeTexts::greeting(moment.time()) + QStringLiteral(" !"), QStringLiteral("homeGreeting"),
                                QStringLiteral("font-size: 28px; font-weight: bold;"), this);
    auto *company = whiteLabel(companyName, QStringLiteral("homeCompanyName"), QStringLiteral("font-size: 16px;"), this);
    // The inner layouts are created without a parent; the addLayout calls below hand them over to
    // the outer one.
    auto *left = new QVBoxLayout;
    left->addWidget(greeting);
    left->addWidget(company);

    auto *calendar = new AppLabel(this);
    calendar->setPixmap(AppIcon::pixmap(QStringLiteral("calendar_today"), Qt::white, 18));
    calendar->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *date = whiteLabel(HomeTexts::longDate(moment.date()), QStringLiteral("homeDate"), QStringLiteral("font-size: 14px;"), this);
    auto *dateRow = new QHBoxLayout;
    // The stretch comes first and pushes the icon and the date to the right edge, in line with the
    // time below.
    dateRow->addStretch();
    dateRow->addWidget(calendar);
    dateRow->addWidget(date);
    auto *time = whiteLabel(moment.toString(QStringLiteral("HH:mm")), QStringLiteral("homeTime"),
                            QStringLiteral("font-size: 28px; font-weight: bold;"), this);
    time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *right = new QVBoxLayout;
    right->addLayout(dateRow);
    right->addWidget(time);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 24);
    // Only the left column has a stretch factor, so it takes the spare width and the right one
    // stays at its natural size.
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

void WelcomeHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs between the corners of the current rectangle, so it follows a resize.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(AppTheme::primaryColor));
    gradient.setColorAt(1, QColor::fromRgba(AppTheme::secondaryGreen));
    QPainterPath box;
    // The area outside the rounded corners is left unpainted.
    box.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(box, gradient);
}
