#pragma once

#include <QDateTime>
#include <QWidget>

// The top of the home page on a diagonal gradient from the primary colour to the secondary green:
// the greeting of the hour and the company's name on the left, the date and the time on the right,
// those of the moment given (they do not move by themselves).
class WelcomeHeader : public QWidget {
    Q_OBJECT
public:
    WelcomeHeader(const QString &companyName, const QDateTime &moment, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
