#include "features/client_display/presentation/client_display_screen.h"
#include "features/client_display/presentation/digits_label.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace {

void showReading(ClientDisplayScreen &screen, const char *weight)
{
    screen.handleMethodCall(QStringLiteral("updateWeight"),
                            QStringLiteral(R"({"weight":"%1","unit":"kg","connected":true})").arg(QString::fromLatin1(weight)));
}

// The label's text as a plain label draws it: same font, colour, alignment and size.
QImage drawnAsText(const QLabel &digits)
{
    QLabel reference;
    reference.setFont(digits.font());
    reference.setStyleSheet(digits.styleSheet());
    reference.setAlignment(digits.alignment());
    reference.setText(digits.text());
    reference.resize(digits.size());
    return reference.grab().toImage();
}

struct Comparison {
    int inkPixels = 0;
    int misplacedPixels = 0;
};

// How much of a pixel the digits cover (0 to 255), from how far its green moved from the
// background's towards the digits' own (the labels are grabbed on their window's colour).
int coverage(QRgb pixel, QRgb background, int digitsGreen)
{
    return std::clamp(255 * (qGreen(background) - qGreen(pixel)) / (qGreen(background) - digitsGreen), 0, 255);
}

// Pixels well covered in the label's own drawing, and those whose coverage differs by more than a
// shift of an eighth of a pixel can explain.
Comparison compareCoverage(const QImage &expected, const QImage &drawn)
{
    const QRgb background = expected.pixel(0, 0);
    const int digitsGreen = QColor(QStringLiteral("#ff1f1f")).green();
    Comparison comparison;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const int want = coverage(expected.pixel(x, y), background, digitsGreen);
            const int got = coverage(drawn.pixel(x, y), background, digitsGreen);
            comparison.inkPixels += want > 128 ? 1 : 0;
            comparison.misplacedPixels += std::abs(want - got) > 96 ? 1 : 0;
        }
    }
    return comparison;
}

struct DrawingCase {
    QSize window;
    const char *weight;
    const char *shown;
};

void PrintTo(const DrawingCase &drawingCase, std::ostream *out)
{
    *out << drawingCase.window.width() << "x" << drawingCase.window.height() << " showing " << drawingCase.shown;
}

class DigitsLabelDrawingTest : public ::testing::TestWithParam<DrawingCase> {};

// The window first shows other digits at 800x600, so the images made for them are in the cache
// when the window takes its new size and reading.
TEST_P(DigitsLabelDrawingTest, drawsTheReadingAsTheLabelsOwnTextDrawingWouldAfterAResize)
{
    ClientDisplayScreen screen(QJsonObject{});
    screen.resize(800, 600);
    screen.show();
    showReading(screen, "888.888");
    screen.grab();

    screen.resize(GetParam().window);
    showReading(screen, GetParam().weight);
    auto *digits = screen.findChild<DigitsLabel *>(QStringLiteral("weightText"));
    ASSERT_NE(digits, nullptr);
    ASSERT_EQ(digits->text(), QString::fromLatin1(GetParam().shown));
    digits->setGraphicsEffect(nullptr);

    const Comparison comparison = compareCoverage(drawnAsText(*digits), digits->grab().toImage());
    EXPECT_GT(comparison.inkPixels, 500);
    EXPECT_LT(comparison.misplacedPixels, comparison.inkPixels / 100) << comparison.inkPixels << " pixels of ink";
}

INSTANTIATE_TEST_SUITE_P(Readings, DigitsLabelDrawingTest, ::testing::Values(
    DrawingCase{QSize(800, 600), "12.5", "012.500"},
    DrawingCase{QSize(1280, 720), "-0.2", "-00.200"},
    DrawingCase{QSize(1700, 900), "905.31", "905.310"},
    DrawingCase{QSize(420, 320), "1234.567", "1234.567"}));

// Once each character has been shown, a reading is only copies of images.
TEST(DigitsLabelTest, readingsMadeOfCharactersAlreadyShownRasteriseNothing)
{
    ClientDisplayScreen screen(QJsonObject{});
    screen.resize(800, 600);
    screen.show();
    auto *digits = screen.findChild<DigitsLabel *>(QStringLiteral("weightText"));
    ASSERT_NE(digits, nullptr);
    for (const char *weight : {"123.456", "789.012"}) {
        showReading(screen, weight);
        screen.grab();
    }
    const int rendered = digits->renderCount();
    EXPECT_GT(rendered, 0);
    for (const char *weight : {"123.456", "789.012", "123.456"}) {
        showReading(screen, weight);
        screen.grab();
    }
    EXPECT_EQ(digits->renderCount(), rendered);
}

} // namespace
