/*
 * Compares the raw UTF-8 bytes of a text with those already kept for its column and converts only
 * when they are new. Both public methods go through one template and the same per-column table, so
 * a text stored through either is found by the other. Once a column is given up, its later texts
 * are converted directly.
 */
#include "core/database/sqlite/text_interner.h"

#include <cstring>
#include <type_traits>

namespace {

// A known text as the field takes it: a QString sharing the characters, or the shared copy itself.
template<typename Text>
Text handedOut(const SharedText &shared)
{
    if constexpr (std::is_same_v<Text, QString>) {
        return *shared;
    } else {
        return shared;
    }
}

} // namespace

QString TextInterner::text(int column, const char *utf8, int size)
{
    return interned<QString>(column, utf8, size);
}

SharedText TextInterner::sharedText(int column, const char *utf8, int size)
{
    return interned<SharedText>(column, utf8, size);
}

template<typename Text>
Text TextInterner::interned(int column, const char *utf8, int size)
{
    if (column >= int(_columns.size())) {
        _columns.resize(size_t(column) + 1);
    }
    // Taken after the resize, which may move the tables and would leave an earlier reference
    // dangling.
    ColumnTexts &texts = _columns[size_t(column)];
    // A null pointer leaves here, before it could reach memcmp or std::string.
    if (texts.givenUp || !utf8) {
        return Text(QString::fromUtf8(utf8, size));
    }
    if (const SharedText *known = find(texts, utf8, size)) {
        ++texts.hits;
        return handedOut<Text>(*known);
    }
    QString text = QString::fromUtf8(utf8, size);
    // Misses count only once the table is full, so the first 16 distinct texts cost a column
    // nothing.
    if (texts.entries.size() >= maximumEntries) {
        recordMiss(texts);
        return Text(std::move(text));
    }
    const SharedText shared(std::move(text));
    texts.entries.push_back({std::string(utf8, size_t(size)), shared});
    return handedOut<Text>(shared);
}

const SharedText *TextInterner::find(const ColumnTexts &texts, const char *utf8, int size)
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
    if (++texts.misses > texts.hits + patience) {
        texts.givenUp = true;
        texts.entries.clear();
        texts.entries.shrink_to_fit();
    }
}
