#pragma once

#include <QColor>
#include <QFrame>

class AppLabel;
class QVBoxLayout;

// A white rounded card of the dashboard, in one colour: its lines are stacked from the top.
// Every line that shows a figure is an AppLabel named after the figure.
class DashboardCard : public QFrame {
    Q_OBJECT
public:
    DashboardCard(const QString &objectName, QColor color, QWidget *parent = nullptr);

    QColor color() const { return _color; }
    // An icon of the card's colour, then the title, on one line.
    void addHeading(const QString &icon, const QString &title);
    // A centred icon of the card's colour.
    void addIcon(const QString &icon);
    // A line of text in the card's colour or grey, of the given size.
    AppLabel *addFigure(const QString &objectName, const QString &text, int pixelSize, bool bold, bool coloured);

private:
    QColor _color;
    QVBoxLayout *_lines;
};
