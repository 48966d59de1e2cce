/*
 * Keeps a small table of texts per column, matched by their UTF-8 bytes, and returns the stored
 * QString on a match. QString shares its characters between copies, so repeated rows add no new
 * text.
 */
#include "core/database/text_interner.h"

#include <cstring>

QString TextInterner::text(int column, const char *utf8, int size)
{
    if (column >= int(_columns.size())) {
        _columns.resize(size_t(column) + 1);
    }
    ColumnTexts &texts = _columns[size_t(column)];
    if (texts.givenUp || !utf8) {
        return QString::fromUtf8(utf8, size);
    }
    if (const QString *known = find(texts, utf8, size)) {
        ++texts.hits;
        return *known;
    }
    QString text = QString::fromUtf8(utf8, size);
    // The first 16 distinct texts are stored; later new ones are converted, returned and counted
    // as misses.
    if (texts.entries.size() < maximumEntries) {
        texts.entries.push_back({std::string(utf8, size_t(size)), text});
    } else {
        recordMiss(texts);
    }
    return text;
}

const QString *TextInterner::find(const ColumnTexts &texts, const char *utf8, int size)
{
    for (const Entry &entry : texts.entries) {
        if (entry.utf8.size() == size_t(size) && std::memcmp(entry.utf8.data(), utf8, size_t(size)) == 0) {
            return &entry.text;
        }
    }
    return nullptr;
}

void TextInterner::recordMiss(ColumnTexts &texts)
{
    // With 10 hits, the 75th miss is the first to exceed 10 + 64 and drops the table.
    if (++texts.misses > texts.hits + patience) {
        texts.givenUp = true;
        texts.entries.clear();
        texts.entries.shrink_to_fit();
    }
}
