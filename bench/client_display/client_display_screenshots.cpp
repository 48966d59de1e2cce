// Pictures of the client display window, to look at after a change of how it paints:
//   client-display-screenshots <folder> [--compare=<folder of earlier pictures>]
// writes client_display_<width>x<height>_<reading>.png for two window sizes and a few readings,
// grabbed on the offscreen platform. With --compare it also writes diff_*.png (the difference,
// amplified 4 times) and prints, per picture, how many pixels moved by more than 8 levels.
#include "features/client_display/presentation/client_display_screen.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>

namespace {

// The outcome of comparing two pictures: largest is the greatest change of a single colour
// channel, on the 0 to 255 scale, over the whole picture.
struct Difference {
    int changedPixels = 0;
    int largest = 0;
    QImage amplified;
};

// Both pictures must have the same size, since the loops follow the newer one and read the earlier
// at the same coordinates; main checks this before calling.
Difference compare(const QImage &earlier, const QImage &now)
{
    Difference difference;
    difference.amplified = QImage(now.size(), QImage::Format_RGB32);
    for (int y = 0; y < now.height(); ++y) {
        for (int x = 0; x < now.width(); ++x) {
            const QRgb a = earlier.pixel(x, y);
            const QRgb b = now.pixel(x, y);
            const int red = std::abs(qRed(a) - qRed(b));
            const int green = std::abs(qGreen(a) - qGreen(b));
            const int blue = std::abs(qBlue(a) - qBlue(b));
            // A pixel counts by its most changed channel, not by the sum: changes of 8, 8 and 8
            // leave it uncounted, while 9, 0 and 0 count it.
            const int most = std::max({red, green, blue});
            difference.largest = std::max(difference.largest, most);
            difference.changedPixels += most > 8 ? 1 : 0;
            // Four times the change, capped at 255 so a channel cannot overflow: 9 becomes 36, and
            // 70 would be 280 but gives 255.
            difference.amplified.setPixel(x, y, qRgb(std::min(255, red * 4), std::min(255, green * 4), std::min(255, blue * 4)));
        }
    }
    return difference;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // The first argument is the program's own name, so the folder is the second.
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: client-display-screenshots <folder> [--compare=<folder>]\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    QDir().mkpath(folder.path());
    QString earlierFolder;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QStringLiteral("--compare="))) {
            // Skips the 10 characters of "--compare="; if the option is repeated, the last one
            // wins.
            earlierFolder = argument.mid(10);
        }
    }
    QTextStream out(stdout);
    for (const QSize size : {QSize(800, 600), QSize(1280, 720)}) {
        for (const char *reading : {"12.5", "-0.2", "1234.567"}) {
            // A new screen for each picture, so nothing of the previous reading or size carries
            // over.
            ClientDisplayScreen screen(QJsonObject{{QStringLiteral("companyName"), QStringLiteral("Cooperative de Bellevue")}});
            screen.resize(size);
            screen.show();
            const QJsonObject message{{QStringLiteral("weight"), QString::fromLatin1(reading)}, {QStringLiteral("unit"), QStringLiteral("kg")},
                                      {QStringLiteral("connected"), true}};
            // The reading goes in as JSON text through the screen's method call handler, so no
            // second process is needed.
            screen.handleMethodCall(QStringLiteral("updateWeight"), QString::fromUtf8(QJsonDocument(message).toJson()));
            QApplication::processEvents();
            // The earlier picture is converted to this same format, so the two compare channel by
            // channel.
            const QImage picture = screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The name carries the text the screen shows, not the raw reading, so a change of
            // number format also changes the file name and finds no earlier picture.
            const QString name = QStringLiteral("client_display_%1x%2_%3.png").arg(size.width()).arg(size.height()).arg(screen.weightText());
            picture.save(folder.filePath(name));
            out << folder.filePath(name);
            if (!earlierFolder.isEmpty()) {
                const QImage earlier = QImage(QDir(earlierFolder).filePath(name)).convertToFormat(QImage::Format_RGB32);
                // A missing or unreadable earlier picture loads as a null image of size 0 x 0, so
                // it is skipped here and only the new file's path is printed.
                if (earlier.size() == picture.size()) {
                    const Difference difference = compare(earlier, picture);
                    difference.amplified.save(folder.filePath(QStringLiteral("diff_") + name));
                    out << "  pixels changed by more than 8: " << difference.changedPixels << ", largest change: " << difference.largest;
                }
            }
            out << "\n";
        }
    }
    return 0;
}
