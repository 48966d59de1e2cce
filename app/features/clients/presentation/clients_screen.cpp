/*
 * Fills the page, without margins, with a single producers' list that takes over the given state
 * holders.
 */
#include "features/clients/presentation/clients_screen.h"

#include <QVBoxLayout>

ClientsScreen::ClientsScreen(FarmersList::StateHolders holders, QWidget *parent)
    : QWidget(parent), _farmersList(new FarmersList(std::move(holders), this))
{
    setObjectName(QStringLiteral("ClientsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_farmersList);
}
