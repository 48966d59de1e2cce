#pragma once

#include "features/farmers/domain/usecases/search_farmers_use_case.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class AppLabel;
class LoadingWidget;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The "Client" card of the first weighing form: a search field that looks producers up by name
// once it holds two characters, the list of those found, and the chosen producer with a button
// that takes the choice back.
class ProducerSearch : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumQueryLength = 2;
    static constexpr int resultsMaximumHeight = 200;

    explicit ProducerSearch(std::shared_ptr<SearchFarmersUseCase> searchFarmers, QWidget *parent = nullptr);

    const std::optional<FarmerEntity> &selectedProducer() const { return _selected; }
    const QList<FarmerEntity> &results() const { return _results; }
    bool isSearching() const { return _searching; }

Q_SIGNALS:
    void searchFinished();

private:
    void _onTextChanged(const QString &text);
    QCoro::Task<> _search(QString text);
    void _showResults(QList<FarmerEntity> results);
    QWidget *_buildRow(const FarmerEntity &producer);
    void _select(const FarmerEntity &producer);
    void _clearSelection();
    void _refresh();

    std::shared_ptr<SearchFarmersUseCase> _searchFarmers;
    std::optional<FarmerEntity> _selected;
    QList<FarmerEntity> _results;
    bool _searching = false;
    // Only the answer to the latest text is shown: an earlier search that ends late is dropped.
    quint64 _searchGeneration = 0;

    QWidget *_searchRow = nullptr;
    QLineEdit *_input = nullptr;
    QWidget *_selectedRow = nullptr;
    AppLabel *_selectedName = nullptr;
    QToolButton *_clearButton = nullptr;
    QScrollArea *_resultsArea = nullptr;
    QVBoxLayout *_resultsLayout = nullptr;
    LoadingWidget *_progress = nullptr;
};
