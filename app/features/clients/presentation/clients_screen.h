#pragma once

#include <QWidget>

class FarmersList;

// The "Clients" page: the producers' list and nothing else.
class ClientsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ClientsScreen(QWidget *parent = nullptr);

    FarmersList *farmersList() const { return _farmersList; }

private:
    FarmersList *_farmersList;
};
