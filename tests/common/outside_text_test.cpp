/*
 * Runs one check over every listed control: text holding markup must appear as the characters it
 * is made of, not as formatting. Each case builds its control on a shown window, puts the text in
 * and returns the QLabel that displays it; the single test body then hands that label to
 * showsAsWritten. A new control joins the check by adding a case to the list.
 */
#include "core/common/app_form_field.h"
#include "core/common/app_label.h"
#include "core/common/app_notice.h"
#include "core/common/confirmation_dialog.h"
#include "core/common/placeholder_page.h"
#include "shell/top_right_side_content.h"
#include "support/plain_text.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Each shared control that can be handed text from outside (a message of the back-end, a name
// typed by a user), built on a real window with markup in that text.
struct OutsideTextCase {
    const char *name;
    // Builds the control as a child of the window, which therefore owns it, and returns the label
    // to examine. The label must stay alive until the test body ends.
    std::function<QLabel *(QWidget &window, const QString &text)> show;
};

// GoogleTest finds this function by argument type and uses it to name the case in its output,
// instead of dumping the bytes of the struct.
void PrintTo(const OutsideTextCase &outsideCase, std::ostream *out)
{
    *out << outsideCase.name;
}

class SharedControlsShowOutsideText : public ::testing::TestWithParam<OutsideTextCase> {};

TEST_P(SharedControlsShowOutsideText, AsPlainText)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    QLabel *label = GetParam().show(window, markupFromOutside);
    EXPECT_TRUE(showsAsWritten(label, markupFromOutside));
}

template<typename Widget>
QLabel *child(Widget *widget, const char *name)
{
    // Searches all descendants and gives null when no QLabel has that object name, so the names in
    // the cases must match those set by the controls. The word "template" is required because the
    // type of widget depends on the template parameter.
    return widget->template findChild<QLabel *>(QString::fromLatin1(name));
}

INSTANTIATE_TEST_SUITE_P(Controls, SharedControlsShowOutsideText, ::testing::Values(
    OutsideTextCase{"error notice", [](QWidget &window, const QString &text) -> QLabel * { return AppNotice::showError(&window, text); }},
    OutsideTextCase{"success notice", [](QWidget &window, const QString &text) -> QLabel * { return AppNotice::showSuccess(&window, text); }},
    OutsideTextCase{"confirmation question", [](QWidget &window, const QString &text) {
        return child(new ConfirmationDialog(QStringLiteral("Confirmer"), text, QStringLiteral("Oui"), QString(), &window), "confirmationText");
    }},
    OutsideTextCase{"confirmation title", [](QWidget &window, const QString &text) {
        return child(new ConfirmationDialog(text, QStringLiteral("Sûr ?"), QStringLiteral("Oui"), QString(), &window), "confirmationTitle");
    }},
    OutsideTextCase{"form field message", [](QWidget &window, const QString &text) {
        auto *field = new AppFormField(QStringLiteral("Nom"), &window);
        field->setErrorText(text);
        return child(field, "fieldError");
    }},
    OutsideTextCase{"form field label, floating over typed text", [](QWidget &window, const QString &text) {
        auto *field = new AppFormField(text, &window);
        // The label is examined in its floating state, which needs text in the field.
        field->setText(QStringLiteral("Awa"));
        return child(field, "fieldLabel");
    }},
    OutsideTextCase{"page title", [](QWidget &window, const QString &text) {
        auto *bar = new TopRightSideContent(&window);
        bar->setTitle(text);
        return child(bar, "pageTitle");
    }},
    OutsideTextCase{"placeholder page", [](QWidget &window, const QString &text) {
        return child(new PlaceholderPage(text, &window), "placeholderText");
    }},
    OutsideTextCase{"a label of a new screen", [](QWidget &window, const QString &text) -> QLabel * {
        auto *label = new AppLabel(&window);
        label->setText(text);
        return label;
    }}));

} // namespace
