#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"
#include "features/weighings/domain/entities/weighings_filter.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The Word-readable export: an HTML page, saved with the extension ".doc", that word processors
// open as a document. Every name, code and filter text is escaped, so a producer called
// "<script>" or "Dupont & Fils" shows as written and never becomes markup.
class WeighingsWordDocument {
public:
    WeighingsWordDocument(WeighingsFilter filter, QList<WeighingEntity> weighings, QDateTime generatedAt);

    QString html() const;
    QByteArray utf8() const { return html().toUtf8(); }

    // &, <, >, " and ' as character references.
    static QString escaped(const QString &text);

private:
    void _appendHead(QString &html) const;
    void _appendSummary(QString &html) const;
    void _appendTable(QString &html) const;

    WeighingsFilter _filter;
    QList<WeighingEntity> _weighings;
    QDateTime _generatedAt;
};
