#pragma once

#include <QLayout>
#include <QList>

// Lays its widgets out left to right at their own width and wraps onto a new line when the width
// runs out (the filter controls of the weighings list).
class WeighingsListFlowLayout : public QLayout {
public:
    explicit WeighingsListFlowLayout(QWidget *parent = nullptr, int spacing = 12);
    ~WeighingsListFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem *itemAt(int index) const override { return _items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return _arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect &rect) override;

private:
    int _arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> _items;
    int _gap;
};
