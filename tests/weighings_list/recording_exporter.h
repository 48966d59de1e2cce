#pragma once

#include "features/statistics/domain/services/i_weighings_exporter.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <memory>

// An exporter that records each call and, while held, answers only when the test releases it.
class RecordingExporter : public IWeighingsExporter {
public:
    struct Call {
        QString kind;
        WeighingsFilter filter;
        QList<WeighingEntity> weighings;
    };

    QCoro::Task<std::optional<QString>> exportToPdf(WeighingsFilter filter, QList<WeighingEntity> weighings) override
    {
        return record(QStringLiteral("pdf"), std::move(filter), std::move(weighings));
    }
    QCoro::Task<std::optional<QString>> exportToWord(WeighingsFilter filter, QList<WeighingEntity> weighings) override
    {
        return record(QStringLiteral("word"), std::move(filter), std::move(weighings));
    }
    QCoro::Task<std::optional<QString>> exportToCsv(WeighingsFilter filter, QList<WeighingEntity> weighings) override
    {
        return record(QStringLiteral("csv"), std::move(filter), std::move(weighings));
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
    bool held = false;

private:
    QCoro::Task<std::optional<QString>> record(QString kind, WeighingsFilter filter, QList<WeighingEntity> weighings)
    {
        calls.append({kind, filter, weighings});
        const std::optional<QString> answer = error;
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
