#pragma once

#include "features/about/domain/about_facts.h"
#include "features/integrity/presentation/integrity_cubit.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;

// "A Propos": the version and build, the database file, the backups, the journal's last
// verification and the libraries' licences, as read-only text that can be selected and copied.
// The facts of the disk are read on a worker when the page opens.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    struct Sources {
        std::function<QString()> databasePath;
        std::shared_ptr<IntegrityCubit> integrity;
    };

    explicit AboutPage(Sources sources, QWidget *parent = nullptr);

    QString text() const;

Q_SIGNALS:
    // The facts of the disk are read and shown.
    void factsShown();

private:
    QCoro::Task<> _readFacts();
    void _refresh();

    Sources _sources;
    std::optional<AboutFacts> _facts;
    QPlainTextEdit *_text;
};
