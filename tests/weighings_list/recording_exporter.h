#pragma once

#include "features/statistics/domain/services/i_weighings_exporter.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <memory>

// An exporter that records each call (and each folder it is asked to open) and, while held, answers only when the test releases it.
class RecordingExporter : public IWeighingsExporter {
public:
    // Where the documents it "writes" are: "/documents/pesees." and the kind.
    static inline const QString documentsFolder = QStringLiteral("/documents/pesees.");

    struct Call {
        QString kind;
        WeighingsFilter filter;
        QList<WeighingEntity> weighings;
    };

    QCoro::Task<WeighingsExportOutcome> exportToPdf(WeighingsFilter filter, QList<WeighingEntity> weighings) override
    {
        return record(QStringLiteral("pdf"), std::move(filter), std::move(weighings));
    }
    QCoro::Task<WeighingsExportOutcome> exportToWord(WeighingsFilter filter, QList<WeighingEntity> weighings) override
    {
        return record(QStringLiteral("word"), std::move(filter), std::move(weighings));
    }
    QCoro::Task<WeighingsExportOutcome> exportToCsv(WeighingsFilter filter, QList<WeighingEntity> weighings) override
    {
        return record(QStringLiteral("csv"), std::move(filter), std::move(weighings));
    }

    QCoro::Task<bool> openFolderOf(QString filePath) override
    {
        foldersAsked << filePath;
        co_return folderOpens;
    }

    void release()
    {
        for (const auto &gate : _gates) {
            gate->finish();
        }
        _gates.clear();
    }

    QList<Call> calls;
    std::optional<QString> error;
    // Whether the system opened the document written, and its folder when asked.
    bool opens = true;
    bool folderOpens = true;
    QStringList foldersAsked;
    bool held = false;

private:
    QCoro::Task<WeighingsExportOutcome> record(QString kind, WeighingsFilter filter, QList<WeighingEntity> weighings)
    {
        calls.append({kind, filter, weighings});
        WeighingsExportOutcome answer;
        answer.failure = error;
        if (!error) {
            answer.filePath = documentsFolder + kind;
            answer.opened = opens;
        }
        if (held) {
            auto gate = std::make_shared<QPromise<void>>();
            gate->start();
            _gates.append(gate);
            QFuture<void> released = gate->future();
            co_await released;
        }
        co_return answer;
    }

    QList<std::shared_ptr<QPromise<void>>> _gates;
};
