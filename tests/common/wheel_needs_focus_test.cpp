#include "core/common/wheel_needs_focus.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A settings page taller than its scroll area, with a drop-down, a number field and a date field
// near its top, as the application shows them (the filter installed on the application first).
class WheelNeedsFocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WheelNeedsFocus::installOn(*qApp);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        // First in the focus chain: the window gives it the focus when it shows.
        elsewhere = new QLineEdit(page);
        column->addWidget(elsewhere);
        choice = new QComboBox(page);
        choice->addItems({QStringLiteral("Toute lecture"), QStringLiteral("Lecture stable (indicateur)"),
                          QStringLiteral("Lecture stable (poids immobile)")});
        number = new QDoubleSpinBox(page);
        number->setRange(0, 100);
        number->setValue(10);
        date = new QDateEdit(QDate(2025, 3, 1), page);
        column->addWidget(choice);
        column->addWidget(number);
        column->addWidget(date);
        column->addSpacing(2000);
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(300, 200);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    }

    // A wheel notch down with the pointer over the widget, as the system delivers it: to the
    // innermost widget under the pointer, handed on to its parents while none takes it.
    static void turnWheelOver(QWidget *widget)
    {
        const QPoint centre = widget->rect().center();
        QWidget *under = widget->childAt(centre) ? widget->childAt(centre) : widget;
        const QPointF local = under->mapFrom(widget, centre);
        QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(under, &wheel);
    }

    int scrolled() const { return area.verticalScrollBar()->value(); }

    struct Field {
        const char *name;
        QWidget *widget;
        std::function<QString()> value;
    };
    QList<Field> fields() const
    {
        return {{"drop-down", choice, [this] { return choice->currentText(); }},
                {"number", number, [this] { return number->text(); }},
                {"date", date, [this] { return date->text(); }}};
    }

    QScrollArea area;
    QLineEdit *elsewhere = nullptr;
    QComboBox *choice = nullptr;
    QDoubleSpinBox *number = nullptr;
    QDateEdit *date = nullptr;
};

TEST_F(WheelNeedsFocusTest, WithoutTheFocusTheWheelScrollsThePageAndChangesNothing)
{
    for (const Field &field : fields()) {
        SCOPED_TRACE(field.name);
        area.verticalScrollBar()->setValue(0);
        elsewhere->setFocus();
        const QString before = field.value();
        turnWheelOver(field.widget);
        EXPECT_EQ(field.value(), before);
        EXPECT_GT(scrolled(), 0) << "the page did not scroll";
        EXPECT_FALSE(field.widget->hasFocus()) << "the wheel gave it the focus";
    }
}

TEST_F(WheelNeedsFocusTest, WithTheFocusTheWheelChangesTheValueAndNotThePage)
{
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // A date field steps only the part under its cursor: the drop-down and the number show it.
    for (const Field &field : fields().mid(0, 2)) {
        SCOPED_TRACE(field.name);
        area.verticalScrollBar()->setValue(0);
        field.widget->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(field.widget->hasFocus());
        const QString before = field.value();
        turnWheelOver(field.widget);
        EXPECT_NE(field.value(), before);
        EXPECT_EQ(scrolled(), 0);
    }
}

TEST_F(WheelNeedsFocusTest, AClickStillGivesTheFocus)
{
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    for (const Field &field : fields()) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.widget->focusPolicy(), Qt::StrongFocus);
    }
    QTest::mouseClick(number, Qt::LeftButton, {}, number->rect().center());
    EXPECT_TRUE(number->hasFocus());
}

} // namespace
