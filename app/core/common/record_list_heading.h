#pragma once

#include <QWidget>

#include <functional>

// The heading of a list of records: its title in the primary colour, and on the right the button
// that creates a new record. The title and the button get the object names in `names`.
class RecordListHeading : public QWidget {
    Q_OBJECT
public:
    struct Names {
        QString title;
        QString create;
    };

    RecordListHeading(const QString &title, const QString &createText, std::function<void()> create, const Names &names,
                      QWidget *parent = nullptr);
};
