#include "features/client_display/presentation/client_display_screen.h"

ClientDisplayScreen::ClientDisplayScreen(QJsonObject arguments, QWidget *parent)
    : QWidget(parent), _arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("ClientDisplayScreen"));
}
