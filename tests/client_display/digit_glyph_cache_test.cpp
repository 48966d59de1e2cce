/*
 * Checks the cache that keeps, for each character, an image of its shape and one of its glow. A
 * style is set first and glyphs are then asked for under it. The tests compare the images
 * themselves: against a new cache after a style change, and against each other for different sizes
 * and characters.
 */
#include "features/client_display/presentation/digit_glyph_cache.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

namespace {

// Shared by the caches below, so that images from two of them can be compared.
const QColor glowColour(255, 30, 30, 200);
constexpr int glowRadius = 48;

struct Style {
    int pixelSize;
    QColor colour;
    qreal ratio;
};

// The size is set in pixels, not points, so it does not depend on the screen's resolution.
QFont boldMonospaced(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

// Sets the style on every call, and keeps the position at the origin so that only style and
// character vary.
DigitGlyphCache::Glyph glyphOf(DigitGlyphCache &cache, const Style &style, QChar character)
{
    cache.setStyle(boldMonospaced(style.pixelSize), style.colour, style.ratio);
    return cache.glyph(character, QPoint(0, 0));
}

struct StyleChange {
    const char *name;
    Style before;
    Style after;
};

void PrintTo(const StyleChange &change, std::ostream *out)
{
    *out << change.name;
}

class DigitGlyphCacheStyleTest : public ::testing::TestWithParam<StyleChange> {};

// After a change of font, colour or pixel ratio the cache gives what a new cache would make for
// the new style, not the image it kept.
TEST_P(DigitGlyphCacheStyleTest, aNewStyleGivesNewImages)
{
    DigitGlyphCache cache(glowColour, glowRadius);
    const DigitGlyphCache::Glyph before = glyphOf(cache, GetParam().before, u'8');
    const DigitGlyphCache::Glyph after = glyphOf(cache, GetParam().after, u'8');
    // A cache with no past serves as the reference for the new style.
    DigitGlyphCache fresh(glowColour, glowRadius);
    const DigitGlyphCache::Glyph expected = glyphOf(fresh, GetParam().after, u'8');

    // Shows that the two styles really draw differently; otherwise a stale image could pass the
    // next check.
    EXPECT_NE(after.shape.image, before.shape.image);
    EXPECT_EQ(after.shape.image, expected.shape.image);
    EXPECT_EQ(after.glow.image, expected.glow.image);
    EXPECT_EQ(after.shape.offset, expected.shape.offset);
    EXPECT_EQ(after.shape.image.devicePixelRatio(), GetParam().after.ratio);
}

// Each case changes one property alone, so a property the cache fails to notice fails its own
// case.
INSTANTIATE_TEST_SUITE_P(Changes, DigitGlyphCacheStyleTest, ::testing::Values(
    StyleChange{"font size", Style{80, QColor(0xff1f1f), 1}, Style{160, QColor(0xff1f1f), 1}},
    StyleChange{"colour", Style{80, QColor(0xff1f1f), 1}, Style{80, QColor(0x1fff1f), 1}},
    StyleChange{"pixel ratio", Style{80, QColor(0xff1f1f), 1}, Style{80, QColor(0xff1f1f), 2}}));

// A character's images fit it: twice the font size gives about twice the height, and each
// character of the display has its own shape.
TEST(DigitGlyphCacheTest, eachCharacterHasItsOwnShapeAtTheFontSize)
{
    DigitGlyphCache cache(glowColour, glowRadius);
    const QImage small = glyphOf(cache, Style{60, QColor(0xff1f1f), 1}, u'8').shape.image;
    const QImage large = glyphOf(cache, Style{120, QColor(0xff1f1f), 1}, u'8').shape.image;
    // Allows 3 pixels for rounding at the edges of the shapes.
    EXPECT_NEAR(large.height(), 2 * small.height(), 3);

    const QString characters = QStringLiteral("0123456789.-");
    for (qsizetype i = 0; i < characters.size(); ++i) {
        // The cache still has the 120 pixel style set by the last glyphOf call.
        const QImage shape = cache.glyph(characters.at(i), QPoint(0, 0)).shape.image;
        EXPECT_FALSE(shape.isNull()) << characters.at(i).toLatin1();
        // Compares with earlier characters only, so each pair is checked once: 66 pairs for 12
        // characters.
        for (qsizetype j = 0; j < i; ++j) {
            EXPECT_NE(shape, cache.glyph(characters.at(j), QPoint(0, 0)).shape.image) << characters.at(i).toLatin1() << " and " << characters.at(j).toLatin1();
        }
    }
}

} // namespace
