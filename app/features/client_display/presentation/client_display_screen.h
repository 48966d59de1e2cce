#pragma once

#include <QJsonObject>
#include <QWidget>

// The screen of the second window that faces the producer.
class ClientDisplayScreen : public QWidget {
    Q_OBJECT
public:
    explicit ClientDisplayScreen(QJsonObject arguments, QWidget *parent = nullptr);

private:
    QJsonObject _arguments;
};
