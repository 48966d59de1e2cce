#pragma once

#include <QColor>
#include <QFont>

#include <array>

// Sizes (points), fonts and colours of the exported PDF.
namespace WeighingsPdfStyle {

inline constexpr double margin = 32.0;
inline constexpr double titleGap = 8.0;
inline constexpr double ruleWidth = 1.0;
inline constexpr double filtersLabelGap = 4.0;
inline constexpr double criteriaSpacing = 16.0;
inline constexpr double filtersGap = 8.0;
inline constexpr double summaryPadding = 12.0;
inline constexpr double summaryRadius = 8.0;
inline constexpr double summaryLabelGap = 2.0;
inline constexpr double summaryGap = 20.0;
// Between two figures of the summary box, and the smallest size its figures may take to fit.
inline constexpr double summaryItemGap = 8.0;
inline constexpr double smallestSummaryValueSize = 8.0;
inline constexpr double cellPadding = 5.0;
inline constexpr double headerRowMinHeight = 28.0;
inline constexpr double dataRowMinHeight = 24.0;
inline constexpr double footerGap = 8.0;

inline const QColor green{0x2E, 0x7D, 0x32};
inline const QColor filtersGrey{0x61, 0x61, 0x61};
inline const QColor labelGrey{0x75, 0x75, 0x75};
inline const QColor summaryFill{0xE8, 0xF5, 0xE9};
inline const QColor summaryBorder{0xA5, 0xD6, 0xA7};

inline QFont font(double pointSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

inline QFont titleFont() { return font(20, true); }
inline QFont subtitleFont() { return font(16, true); }
inline QFont filtersLabelFont() { return font(10, true); }
inline QFont criterionFont() { return font(9); }
inline QFont summaryValueFont() { return font(14, true); }
inline QFont summaryLabelFont() { return font(8); }
inline QFont headerCellFont() { return font(9, true); }
inline QFont dataCellFont() { return font(8); }
inline QFont footerFont() { return font(8); }

// Column titles and alignments of the table; the amount payable comes last.
inline const std::array<QString, 7> columnTitles{QStringLiteral("Code"),    QStringLiteral("Date"),      QStringLiteral("Client"),
                                                 QStringLiteral("Produit"), QStringLiteral("Poids net"), QStringLiteral("Statut"),
                                                 QStringLiteral("Montant (FCFA)")};
// The texts that may wrap in their cell (code, producer, product); the figures stay whole.
inline constexpr std::array<bool, 7> columnMayWrap{true, false, true, true, false, false, false};
inline constexpr std::array<Qt::Alignment::Int, 7> columnAlignments{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft,
                                                                   Qt::AlignLeft, Qt::AlignRight,   Qt::AlignHCenter,
                                                                   Qt::AlignRight};

} // namespace WeighingsPdfStyle
