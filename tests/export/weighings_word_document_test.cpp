// The ".doc" export, line by line, and its escaping of everything that comes from the data.
#include "export_test_weighings.h"

#include "features/statistics/data/services/weighings_word_document.h"

#include <gtest/gtest.h>

namespace {

using namespace ExportTestWeighings;

// Start of every expected document, up to the title and subtitle. The comparison is exact and by
// position, so rewording, adding or moving a single style rule in the exporter means changing this
// list with it.
const QStringList head{
    QStringLiteral("<html>"),
    QStringLiteral("<head>"),
    QStringLiteral("<meta charset=\"UTF-8\">"),
    QStringLiteral("<style>"),
    QStringLiteral("body { font-family: Arial, sans-serif; margin: 40px; }"),
    QStringLiteral("h1 { color: #2e7d32; margin-bottom: 5px; }"),
    QStringLiteral("h2 { color: #333; font-size: 16px; margin-top: 0; }"),
    QStringLiteral(".filters { color: #666; font-size: 12px; margin-bottom: 20px; }"),
    QStringLiteral(".summary { background: #e8f5e9; padding: 15px; border-radius: 8px; margin-bottom: 20px; }"),
    QStringLiteral(".summary-item { display: inline-block; margin-right: 30px; text-align: center; }"),
    QStringLiteral(".summary-value { font-size: 18px; font-weight: bold; color: #2e7d32; }"),
    QStringLiteral(".summary-label { font-size: 11px; color: #666; }"),
    QStringLiteral("table { width: 100%; border-collapse: collapse; margin-top: 20px; }"),
    QStringLiteral("th { background: #2e7d32; color: white; padding: 10px; text-align: left; font-size: 12px; }"),
    QStringLiteral("td { border-bottom: 1px solid #ddd; padding: 8px; font-size: 11px; }"),
    QStringLiteral("tr:nth-child(even) { background: #f9f9f9; }"),
    QStringLiteral(".status-completed { color: #2e7d32; }"),
    QStringLiteral(".status-pending { color: #f57c00; }"),
    QStringLiteral(".status-cancelled { color: #d32f2f; }"),
    QStringLiteral(".footer { margin-top: 30px; font-size: 10px; color: #999; text-align: right; }"),
    QStringLiteral("</style>"),
    QStringLiteral("</head>"),
    QStringLiteral("<body>"),
    QStringLiteral("<h1>Tarvelo</h1>"),
    QStringLiteral("<h2>Liste des pesees</h2>"),
};

// Passing both texts to one arg() call fills the two markers in a single pass, so a value that
// itself held "%2" would stay as it is. The whole item is one string because the document keeps it
// on one line.
QString summaryItem(const QString &value, const QString &label)
{
    return QStringLiteral("<div class=\"summary-item\"><div class=\"summary-value\">%1</div><div class=\"summary-label\">%2</div></div>").arg(value, label);
}

// Builds the nine lines of one table row: the opening tag, seven cells and the closing tag. The
// texts go in unescaped, so a caller must pass them as they should read in the HTML. The default
// amount "-" fits the rows that are expected to show no amount.
QStringList row(const QString &code, const QString &date, const QString &farmer, const QString &product, const QString &weight,
                const QString &statusClass, const QString &label, const QString &amount = QStringLiteral("-"))
{
    return {QStringLiteral("<tr>"),
            QStringLiteral("<td>") + code + QStringLiteral("</td>"),
            QStringLiteral("<td>") + date + QStringLiteral("</td>"),
            QStringLiteral("<td>") + farmer + QStringLiteral("</td>"),
            QStringLiteral("<td>") + product + QStringLiteral("</td>"),
            QStringLiteral("<td style=\"text-align: right;\">") + weight + QStringLiteral("</td>"),
            QStringLiteral("<td class=\"") + statusClass + QStringLiteral("\">") + label + QStringLiteral("</td>"),
            QStringLiteral("<td style=\"text-align: right;\">") + amount + QStringLiteral("</td>"),
            QStringLiteral("</tr>")};
}

// The document's lines; the last one ends with a line feed too.
QStringList linesOf(const QString &html)
{
    // A non-fatal check, because the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(html.endsWith(QLatin1Char('\n')));
    QStringList lines = html.split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives "a", "b" and an empty string after the final line feed. That last
    // piece is not a line of the document, so it is dropped.
    lines.removeLast();
    return lines;
}

// Exports an empty list under the given filter and returns the first line that opens the filters
// block, or a null string when there is none. A null result compares equal to QString(), which is
// how the unfiltered case is checked.
QString filterLineOf(const WeighingsFilter &filter)
{
    for (const QString &line : linesOf(WeighingsWordDocument(filter, {}, generatedAt).html())) {
        // Matching the whole opening tag at the start of the line keeps the ".filters" rule of the
        // stylesheet from being taken for the filters line.
        if (line.startsWith(QStringLiteral("<div class=\"filters\">"))) {
            return line;
        }
    }
    return {};
}

TEST(WeighingsWordDocument, WholeDocumentLineByLine)
{
    // Each weighing brings its own gap or variant: complete, completed without weight and names
    // (one name absent, the other an empty string), pending with accented names, pending without
    // date or weight, and cancelled with a weight.
    const QList<WeighingEntity> weighings{
        completed(QStringLiteral("20250115-0001"), QStringLiteral("15/01/2025 14:00"), 840.0),
        completed(QStringLiteral("20250115-0002"), QStringLiteral("15/01/2025 13:00"), std::nullopt, std::nullopt, QString()),
        pending(QStringLiteral("20250115-0003"), QStringLiteral("14/01/2025 09:05"), 1250.5, QStringLiteral("Élodie Traoré"), QStringLiteral("Café")),
        pending(QStringLiteral("20250115-0004"), QString(), std::nullopt),
        cancelled(QStringLiteral("20250115-0005"), QStringLiteral("13/01/2025 08:00"), 300.0),
    };
    // A copy of the shared head, which the lines below extend in document order. No filters line
    // follows it, since the document is made with an empty filter.
    QStringList expected = head;
    // The counts must add up: 2 completed, 2 pending and 1 cancelled make 5. The total weight is
    // 840.0 kg, from the one completed weighing that has a weight; the 1250.5 kg of the pending
    // one and the 300.0 kg of the cancelled one stay out. The total amount is likewise that of the
    // first row alone.
    expected << QStringLiteral("<div class=\"summary\">") << summaryItem(QStringLiteral("5"), QStringLiteral("Total pesees"))
             << summaryItem(QStringLiteral("2"), QStringLiteral("Terminees")) << summaryItem(QStringLiteral("2"), QStringLiteral("En attente"))
             << summaryItem(QStringLiteral("1"), QStringLiteral("Annulees")) << summaryItem(QStringLiteral("840.0 kg"), QStringLiteral("Poids total"))
             << summaryItem(QStringLiteral("420 000 FCFA"), QStringLiteral("Montant total"))
             << QStringLiteral("</div>") << QStringLiteral("<table>")
             << QStringLiteral("<tr><th>Code</th><th>Date</th><th>Client</th><th>Produit</th><th>Poids net</th><th>Statut</th><th>Montant (FCFA)</th></tr>");
    expected << row(QStringLiteral("20250115-0001"), QStringLiteral("15/01/2025 14:00"), QStringLiteral("Kone"), QStringLiteral("Cacao"),
                    QStringLiteral("840.0 kg"), QStringLiteral("status-completed"), QStringLiteral("Terminee"), QStringLiteral("420 000"));
    // An absent name and an empty one both print as "-". A missing weight keeps its unit, "- kg",
    // and leaves the amount at "-".
    expected << row(QStringLiteral("20250115-0002"), QStringLiteral("15/01/2025 13:00"), QStringLiteral("-"), QStringLiteral("-"),
                    QStringLiteral("- kg"), QStringLiteral("status-completed"), QStringLiteral("Terminee"));
    // A weighing that is not completed shows its weight with the suffix "(1ere)" and no amount.
    // Weights are not grouped by thousands, 1250.5, whereas amounts are, 420 000.
    expected << row(QStringLiteral("20250115-0003"), QStringLiteral("14/01/2025 09:05"), QStringLiteral("Élodie Traoré"), QStringLiteral("Café"),
                    QStringLiteral("1250.5 kg (1ere)"), QStringLiteral("status-pending"), QStringLiteral("En cours"));
    // The suffix stays even when there is no weight to show, and the empty date becomes "-".
    expected << row(QStringLiteral("20250115-0004"), QStringLiteral("-"), QStringLiteral("Kone"), QStringLiteral("Cacao"),
                    QStringLiteral("- kg (1ere)"), QStringLiteral("status-pending"), QStringLiteral("En cours"));
    expected << row(QStringLiteral("20250115-0005"), QStringLiteral("13/01/2025 08:00"), QStringLiteral("Kone"), QStringLiteral("Cacao"),
                    QStringLiteral("300.0 kg (1ere)"), QStringLiteral("status-cancelled"), QStringLiteral("Annulee"));
    // The date and time in the footer come from the generatedAt value handed to the document, not
    // from the system clock, so the expected text can be fixed.
    expected << QStringLiteral("</table>") << QStringLiteral("<div class=\"footer\">Genere le 15/01/2025 a 14:30</div>") << QStringLiteral("</body>")
             << QStringLiteral("</html>");

    // Comparing whole lists makes a missing, extra or moved line fail as surely as a wrong one.
    EXPECT_EQ(linesOf(WeighingsWordDocument({}, weighings, generatedAt).html()), expected);
}

TEST(WeighingsWordDocument, UnfilteredExportHasNoFiltersLine)
{
    // The first check looks for the line in an export without weighings, the second for the label
    // anywhere in an export that has rows.
    EXPECT_EQ(filterLineOf({}), QString());
    EXPECT_FALSE(WeighingsWordDocument({}, many(2), generatedAt).html().contains(QStringLiteral("Filtres")));
}

TEST(WeighingsWordDocument, FiltersLineNamesTheSetCriteriaInOrder)
{
    // The three filters cover a gap between set criteria, all criteria together and a single one
    // that is not the first. They show that an unset criterion leaves neither an empty entry nor a
    // stray " | ".
    WeighingsFilter startAndStatus;
    startAndStatus.startDate = QDate(2025, 1, 1);
    startAndStatus.status = WeighingStatus::completed;
    WeighingsFilter all;
    all.startDate = QDate(2025, 1, 1);
    all.endDate = QDate(2025, 2, 28);
    all.farmerName = QStringLiteral("Kone");
    all.productName = QStringLiteral("Cacao");
    all.status = WeighingStatus::cancelled;
    WeighingsFilter endOnly;
    endOnly.endDate = QDate(2025, 12, 31);

    const std::pair<WeighingsFilter, QString> cases[] = {
        {startAndStatus, QStringLiteral("Du 01/01/2025 | Statut: Terminee")},
        {all, QStringLiteral("Du 01/01/2025 | Au 28/02/2025 | Client: Kone | Produit: Cacao | Statut: Annulee")},
        {endOnly, QStringLiteral("Au 31/12/2025")},
    };
    for (const auto &[filter, text] : cases) {
        EXPECT_EQ(filterLineOf(filter), QStringLiteral("<div class=\"filters\"><strong>Filtres:</strong> ") + text + QStringLiteral("</div>"));
    }
}

TEST(WeighingsWordDocument, NamesCodesAndFilterAreEscaped)
{
    // Together the names, the code and the filter hold the five characters that need escaping: <,
    // >, &, and both quotes. The ampersand matters most for the order of replacement: escaped
    // after the others, it would turn "&lt;" into "&amp;lt;".
    WeighingEntity weighing = completed(QStringLiteral("<i>0001</i>"), QStringLiteral("15/01/2025 14:00"), 1.0,
                                        QStringLiteral("<script>alert('x')</script>"), QStringLiteral("Dupont & Fils \"Le Grand\""));
    WeighingsFilter filter;
    filter.farmerName = QStringLiteral("<b>Kone</b> & 'Fils'");
    filter.productName = QStringLiteral("\"Cacao\" > Café");

    const QStringList lines = linesOf(WeighingsWordDocument(filter, {weighing}, generatedAt).html());

    // contains() on a string list compares whole lines, so these checks also pin the surrounding
    // tags and the absence of any other text in the line.
    EXPECT_TRUE(lines.contains(QStringLiteral("<div class=\"filters\"><strong>Filtres:</strong> Client: &lt;b&gt;Kone&lt;/b&gt; &amp; &#39;Fils&#39; | "
                                              "Produit: &quot;Cacao&quot; &gt; Café</div>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<td>&lt;i&gt;0001&lt;/i&gt;</td>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<td>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</td>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<td>Dupont &amp; Fils &quot;Le Grand&quot;</td>")));
    // Joined back into one text, the document is searched as a whole, so a raw tag is found
    // wherever it appears and not just in the expected cell.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("<script>")));
}

TEST(WeighingsWordDocument, IsWrittenAsUtf8)
{
    const QByteArray bytes =
        WeighingsWordDocument({}, {pending(QStringLiteral("1"), QString(), 1.0, QStringLiteral("Élodie"), QStringLiteral("Maïs"))}, generatedAt).utf8();
    // É is the two bytes C3 89 in UTF-8, and ï is C3 AF. A hex escape runs on through every hex
    // digit after it; it ends here because "l" and "s" are not hex digits. Another name might need
    // its literal split after the escape.
    EXPECT_TRUE(bytes.contains("<td>\xC3\x89lodie</td>"));
    EXPECT_TRUE(bytes.contains("<td>Ma\xC3\xAFs</td>"));
}

} // namespace
