// tarvelo-feature-shots OUTPUT_DIR: saves into OUTPUT_DIR, from the real widgets under the
// application's theme on the current display, "ticket_printed.png" (the ticket printed on a
// QPrinter to a PDF file, drawn by pdftoppm), "notices.png", "date_picker.png" and "about.png"
// (over a fresh database in a temporary folder). Meant for scripts/feature-screenshots.sh.
#include "core/common/app_notice.h"
#include "core/common/app_theme.h"
#include "core/database/app_database.h"
#include "core/utils/clock.h"
#include "features/about/presentation/about_page.h"
#include "features/statistics/presentation/widgets/weighings_list_date_field.h"
#include "features/tickets/data/system_ticket_printer.h"
#include "features/tickets/domain/weighing_ticket_builder.h"
#include "sample_ticket.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QLocale>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The result goes back to the caller as well as to the console, so that a failed write ends up in
// the exit code.
bool saved(const QPixmap &picture, const QDir &output, const QString &name)
{
    const bool ok = picture.save(output.filePath(name));
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "écrit" : "échec de l'écriture de", qPrintable(output.filePath(name)));
    return ok;
}

// Runs a nested event loop for the given time, so that pending layout, paint and timer events are
// handled before a picture is taken. A plain sleep would hold them up.
void settle(int milliseconds = 300)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

WeighingTicket sampleTicket()
{
    return WeighingTicketBuilder::build(sampleTicketFacts());
}

// As "Imprimer le ticket" prints once the dialog chose "print to file (PDF)".
bool printedTicket(const QDir &output)
{
    // The folder and the PDF in it are removed on return. That is late enough, because
    // QProcess::execute() waits for pdftoppm to end.
    QTemporaryDir work;
    const WeighingTicket ticket = sampleTicket();
    QPrinter printer(QPrinter::HighResolution);
    SystemTicketPrinter::prepare(printer, ticket);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(work.filePath(QStringLiteral("printed.pdf")));
    // pdftoppm runs only if printing succeeded, and any exit code but 0 is a failure, including
    // the negative ones Qt gives when the program cannot start or crashes. The output name has no
    // extension: with -singlefile, pdftoppm adds ".png" and no page number.
    const bool ok = SystemTicketPrinter::printOn(printer, ticket) == ITicketPrinter::Outcome::printed
                    && QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-singlefile"),
                                                                      printer.outputFileName(), output.filePath(QStringLiteral("ticket_printed"))})
                           == 0;
    std::fprintf(ok ? stdout : stderr, "%s ticket_printed.png\n", ok ? "écrit" : "échec de l'écriture de");
    return ok;
}

// Shows an error and a success notice in two separate windows, then paints both windows into one
// picture, one above the other.
bool notices(const QDir &output)
{
    QWidget window;
    window.resize(720, 190);
    auto *layout = new QVBoxLayout(&window);
    auto *upper = new QWidget(&window);
    upper->setFixedHeight(80);
    layout->addWidget(upper);
    layout->addStretch();
    window.show();
    AppNotice::showError(upper, QStringLiteral("Erreur: Impression du ticket impossible (file_d_attente, page 1)"));
    QWidget lower;
    lower.resize(720, 110);
    lower.show();
    AppNotice::showSuccess(&lower, QStringLiteral("PDF genere: /home/pesage/Documents/pesees_2026-12-15_09-41.pdf\nAucun programme n'a pu l'ouvrir."),
                           {{QStringLiteral("Ouvrir le dossier"), [] {}}});
    settle();
    // The height is the sum of the two windows, 190 + 110 = 300, and the second is painted from y
    // = 190, where the first ends. A change to either height has to be made here too.
    QPixmap both(720, 300);
    both.fill(Qt::white);
    window.render(&both, QPoint(0, 0));
    lower.render(&both, QPoint(0, 190));
    return saved(both, output, QStringLiteral("notices.png"));
}

bool datePicker(const QDir &output)
{
    WeighingsListDateField field(QStringLiteral("Du"), std::make_shared<SystemClock>());
    field.resize(WeighingsListDateField::fieldWidth, 60);
    field.show();
    // A press made by hand opens the picker as a user's click would. sendEvent() delivers it
    // before returning, so picker() can be tested on the next line; this needs a picker that opens
    // without blocking.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 30), field.mapToGlobal(QPointF(20, 30)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &press);
    if (!field.picker()) {
        return false;
    }
    // A fixed day keeps the selection the same from one run to the next.
    field.picker()->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2026, 12, 15));
    settle();
    const bool ok = saved(field.picker()->grab(), output, QStringLiteral("date_picker.png"));
    field.picker()->reject();
    return ok;
}

bool about(const QDir &output)
{
    // Declared first and so destroyed last: the database and the page are gone before the folder
    // is removed.
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("tarvelo.db"));
    auto database = std::make_shared<AppDatabase>(path);
    // waitFor() runs the event loop until the coroutine ends. A result that tests true is an error
    // here.
    if (QCoro::waitFor(database->open())) {
        return false;
    }
    AboutPage page(AboutPage::Sources{[path] { return path; }, nullptr});
    page.resize(900, 620);
    // A small file's facts may be read, and shown, while the page is made.
    bool shown = !page.text().contains(QStringLiteral("Lecture..."));
    QEventLoop loop;
    // The loop is also the context object of the connection. Being declared after the page, it is
    // destroyed first, which cuts the connection before the captured variables disappear.
    QObject::connect(&page, &AboutPage::factsShown, &loop, [&] {
        shown = true;
        loop.quit();
    });
    page.show();
    // If the signal came during show(), the wait is skipped; the earlier quit() had no running
    // loop to end, so exec() would last until the timer.
    if (!shown) {
        // Either the signal or this ten second limit ends the loop, and `shown` tells which.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!shown) {
        std::fprintf(stderr, "A Propos: les informations du disque ne sont pas venues\n");
        return false;
    }
    settle();
    return saved(page.grab(), output, QStringLiteral("about.png"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo"));
    // Set before any widget exists, so that code using the default locale formats in French
    // whatever the machine's settings.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarvelo-feature-shots OUTPUT_DIR\n");
        return 2;
    }
    QDir output(QString::fromLocal8Bit(argv[1]));
    output.mkpath(QStringLiteral("."));
    AppTheme::lightTheme().applyTo(application);
    // The single & is deliberate: && would stop at the first failure, while this attempts all four
    // pictures. It leaves the order of the calls open, so none may depend on another.
    const bool ok = printedTicket(output) & notices(output) & datePicker(output) & about(output);
    return ok ? 0 : 1;
}
