#pragma once

#include <QColor>
#include <QWidget>

class QVBoxLayout;

// A white box of the home page with rounded corners and a title row (icon and title in the given
// colour); its content goes into body().
class HomeBox : public QWidget {
    Q_OBJECT
public:
    HomeBox(const QString &icon, const QString &title, QColor color, const QString &objectName, QWidget *parent = nullptr);

    QVBoxLayout *body() const { return _body; }
    // Puts `widget` at the right end of the title row.
    void addToTitleRow(QWidget *widget);

private:
    QLayout *_titleRow;
    QVBoxLayout *_body;
};
