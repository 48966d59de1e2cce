#pragma once

#include <QAccessible>
#include <QLabel>
#include <gtest/gtest.h>

// Texts from outside that a label must show as written: bold, a picture and a link.
inline const QString markupFromOutside = QStringLiteral("<b>Koné</b> & Fils <img src=x> <a href=\"https://x.test\">lien</a> <i>SA</i>");

// The text a reader of the label is given (the name a screen reader speaks): the label's own
// reading of its text, markup interpreted or not.
inline QString displayedText(QLabel *label)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// A label that shows `written` exactly as written: plain text, nothing interpreted.
inline ::testing::AssertionResult showsAsWritten(QLabel *label, const QString &written)
{
    if (!label) {
        return ::testing::AssertionFailure() << "no such label";
    }
    const bool plain = label->textFormat() == Qt::PlainText;
    const QString displayed = displayedText(label);
    if (!plain || label->text() != written || displayed != written) {
        return ::testing::AssertionFailure() << (plain ? "plain text" : "not plain text") << ", shows \""
                                             << displayed.toStdString() << "\" for \"" << written.toStdString() << '"';
    }
    return ::testing::AssertionSuccess();
}
