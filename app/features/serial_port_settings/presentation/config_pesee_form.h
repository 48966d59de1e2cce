#pragma once

#include <QWidget>

// The "CFP" tab: the weighing form's extra fields will be managed here; for now its button does nothing.
class ConfigPeseeForm : public QWidget {
    Q_OBJECT
public:
    explicit ConfigPeseeForm(QWidget *parent = nullptr);
};
