#pragma once

#include <QPushButton>

class AppLabel;
class QLabel;

// One output type as a tile: icon, title and subtitle; the chosen one is highlighted and carries
// a check mark.
class OutputTypeChoice : public QPushButton {
    Q_OBJECT
public:
    OutputTypeChoice(const QString &value, const QString &title, const QString &subtitle, const QString &iconName,
                     QWidget *parent = nullptr);

    const QString &value() const { return _value; }
    QString title() const;
    bool showsCheckMark() const;

private:
    void _applyLook();

    QString _value;
    QString _iconName;
    QLabel *_icon;
    AppLabel *_title;
    QLabel *_check;
};
