// The toolkit floor: the least a Qt Widgets program needs to show a window
// like the main window: a fixed 404 by 139 client area with one label, under
// a menu bar with one menu. What the program spends beyond this is its own.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char** argv)
{
    // The same choices the program makes: the menu bar stays in the window.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, true);
    QApplication app(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Qt floor"));
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* quit = help->addAction(QStringLiteral("&Quit"));
    QObject::connect(quit, &QAction::triggered, &app, &QApplication::quit);

    auto* label = new QLabel(QStringLiteral("Qt floor"));
    label->setFixedSize(404, 139);
    window.setCentralWidget(label);
    window.setFixedSize(404, window.menuBar()->sizeHint().height() + 139);
    window.show();
    return app.exec();
}
