#pragma once

#include "features/clients/presentation/widgets/farmers_list.h"

#include <QWidget>

// The "Clients" page: the producers' list and nothing else.
class ClientsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ClientsScreen(FarmersList::StateHolders holders, QWidget *parent = nullptr);

    FarmersList *farmersList() const { return _farmersList; }

private:
    FarmersList *_farmersList;
};
