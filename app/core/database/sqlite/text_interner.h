#pragma once

#include "core/utils/shared_text.h"

#include <QString>

#include <string>
#include <vector>

// Hands out one shared copy of the texts a column repeats from row to row (a status, a village,
// a container), so a long list holds each of them once and reading it converts and allocates
// them once. A column whose texts keep changing (codes, plates) soon stops being looked up, so it
// costs no more than a plain conversion.
class TextInterner {
public:
    QString text(int column, const char *utf8, int size);
    SharedText sharedText(int column, const char *utf8, int size);

private:
    struct Entry {
        std::string utf8;
        SharedText text;
    };
    struct ColumnTexts {
        std::vector<Entry> entries;
        int hits = 0;
        int misses = 0;
        bool givenUp = false;
    };

    static constexpr size_t maximumEntries = 16;
    // Misses allowed beyond the hits once the table is full, before the column is given up.
    static constexpr int patience = 64;

    template<typename Text>
    Text interned(int column, const char *utf8, int size);
    static const SharedText *find(const ColumnTexts &texts, const char *utf8, int size);
    static void recordMiss(ColumnTexts &texts);

    std::vector<ColumnTexts> _columns;
};
