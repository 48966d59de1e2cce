#pragma once

class QPushButton;
class QWidget;

// "Saisie manuelle", the button that both weighing forms put under the capture button for
// administrators.
namespace ManualWeightButton {
QPushButton *create(QWidget *parent);
}
