// The dialog floor: the least a Qt Widgets program does to show a dialog like
// the description dialog when a label is clicked: a fixed 552 by 369 dialog
// holding one read-only multi-line text box, run modally over a main window
// of the program's size. What the program spends beyond this between the
// click and the dialog on screen is its own.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

class Dialog : public QDialog {
public:
    explicit Dialog(QWidget* owner) : QDialog(owner)
    {
        setWindowTitle(QStringLiteral("Dialog floor"));
        setFixedSize(552, 369);
        auto* text = new QPlainTextEdit(this);
        text->setReadOnly(true);
        text->setGeometry(8, 8, 537, 305);
        QString lines;
        for (int i = 1; i <= 20; ++i)
            lines += QStringLiteral("Line %1 of the text, about as long as a line of a description.\n").arg(i);
        text->setPlainText(lines);
    }
};

// Opens the dialog when the button comes up over it, as the program's labels
// do.
class Label : public QLabel {
public:
    Label(QWidget* parent, Dialog& dialog) : QLabel(QStringLiteral("Dialog floor"), parent), dialog_(dialog) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        dialog_.exec();
    }

private:
    Dialog& dialog_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Dialog floor"));
    window.setFixedSize(404, 139);
    Dialog dialog(&window);
    auto* label = new Label(&window, dialog);
    label->setGeometry(0, 0, 404, 139);
    window.show();
    return app.exec();
}
