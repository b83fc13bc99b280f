// The baseline of the start-up measurement: the least a Qt Widgets program costs to map one
// window, sized like the client's first window so both paint the same backing store.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(1100, 760);
    window.show();
    return app.exec();
}
