#pragma once

#include <QColor>
#include <QWidget>

// One figure of the day's summary: its icon in a lightly tinted square, the value large in the
// card's colour, the label, and a small grey sub-label. Its labels are named "cardValue",
// "cardLabel" and "cardSubLabel".
class SummaryCard : public QWidget {
    Q_OBJECT
public:
    struct Content {
        QString icon;
        QColor color;
        QString value;
        QString label;
        QString subLabel;
    };

    SummaryCard(const Content &content, const QString &objectName, QWidget *parent = nullptr);
};
