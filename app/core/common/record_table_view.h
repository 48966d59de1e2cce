#pragma once

#include "core/common/content_slot.h"

#include <QList>
#include <QTableView>

#include <functional>

class QAbstractItemModel;
class QToolButton;

// A list of records drawn from a table model: the column titles in a rounded header, rows without
// grid or selection, and columns that share the width. While the list loads, has failed or is
// empty, the body shows that state instead of rows. Cells are drawn by the plain item delegate,
// so every text shows as written. Its parts are named from `name`: "<name>Table",
// "<name>ErrorText", "<name>EmptyText".
class RecordTableView : public QTableView {
    Q_OBJECT
public:
    // A column has either a fixed width or a share of what the fixed columns leave.
    struct ColumnWidth {
        int share = 0;
        int fixed = 0;
    };
    static inline const QString dangerColor = QStringLiteral("#D32F2F");

    RecordTableView(QAbstractItemModel *model, QList<ColumnWidth> widths, const QString &name, QWidget *parent = nullptr);

    // The text of the error's retry button ("Réessayer" unless set).
    void setRetryText(const QString &text) { _retryText = text; }

    void showLoading();
    // "Erreur: " and the message in red, with the retry button ("retryButton") that calls `retry`.
    void showError(const QString &message, std::function<void()> retry);
    void showEmpty(const QString &text);
    void showRows();

    // The edit and delete icon buttons of a row's actions column, named from `record`: "<record>Actions",
    // "edit<Record>Button", "delete<Record>Button".
    static QWidget *rowActions(const QString &record, std::function<void()> edit, std::function<void()> remove);
    // One icon button in the lists' style (a row action, a list's refresh).
    static QToolButton *actionButton(const QString &icon, QColor color, const QString &tooltip, const QString &objectName,
                                     QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _fitColumns();

    QList<ColumnWidth> _widths;
    QString _name;
    QString _retryText = QStringLiteral("Réessayer");
    ContentSlot _body;
};
