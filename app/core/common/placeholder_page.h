#pragma once

#include <QWidget>

// A page or tab whose content is not built yet: its text, centred.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString &text = QStringLiteral("A implementer"), QWidget *parent = nullptr);
};
