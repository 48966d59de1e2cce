#include "features/clients/presentation/clients_screen.h"

#include "features/clients/presentation/widgets/farmers_list.h"

#include <QVBoxLayout>

ClientsScreen::ClientsScreen(QWidget *parent) : QWidget(parent), _farmersList(new FarmersList(this))
{
    setObjectName(QStringLiteral("ClientsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_farmersList);
}
