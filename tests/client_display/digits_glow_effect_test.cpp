#include "features/client_display/presentation/client_display_screen.h"

#include <QImage>
#include <QJsonObject>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Around the digits the dark background turns red: the glow, drawn at a quarter of the size.
TEST(DigitsGlowEffectTest, theDigitsGlowRedAroundThemAndAreDrawnAsTheyAre)
{
    ClientDisplayScreen screen(QJsonObject{});
    screen.handleMethodCall(QStringLiteral("updateWeight"), QStringLiteral(R"({"weight":"888.888","unit":"kg","connected":true})"));
    screen.resize(800, 600);
    QLabel *digits = screen.findChild<QLabel *>(QStringLiteral("weightText"));
    const QImage glowing = screen.grab().toImage();
    digits->setGraphicsEffect(nullptr);
    const QImage plain = screen.grab().toImage();
    int reddened = 0;
    int digitPixels = 0;
    int digitPixelsChanged = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QColor before = plain.pixelColor(x, y);
            const QColor after = glowing.pixelColor(x, y);
            if (before.red() < 60 && after.red() > before.red() + 30 && after.red() > after.green() + 30) {
                ++reddened;
            }
            if (before.red() > 200 && before.green() < 80) {
                ++digitPixels;
                digitPixelsChanged += std::abs(after.red() - before.red()) > 40 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(reddened, 2000);
    // The digits themselves are drawn as they are, over the glow.
    EXPECT_GT(digitPixels, 10000);
    EXPECT_LT(digitPixelsChanged, digitPixels / 20);
}

} // namespace
