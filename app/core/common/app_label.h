#pragma once

#include <QLabel>

// The label of every screen. It shows its text as plain text, exactly as written: a name typed by
// a user, a message of the back-end or a company name is never read as markup, so it loads no
// picture and shows no link. A label that holds fixed markup of the program must ask for
// rich text itself.
class AppLabel : public QLabel {
    Q_OBJECT
public:
    explicit AppLabel(QWidget *parent = nullptr);
    explicit AppLabel(const QString &text, QWidget *parent = nullptr);
};
