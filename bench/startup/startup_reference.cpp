// Maps an empty main window titled as given and waits; the start-up benchmark times Tarvelo
// against this program under the same display.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(application.arguments().value(1, QStringLiteral("Reference")));
    window.setCentralWidget(new QLabel(QStringLiteral("Référence"), &window));
    window.resize(1280, 800);
    window.show();
    return application.exec();
}
