#pragma once
#include <QWidget>

namespace tk {

class QtFormPeer;

// The top-level window behind a form. Closing it goes to the form's model,
// which hides a secondary window and ends the program for the main one. Esc
// closes nothing: the program's dialogs have no cancel button.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(QtFormPeer& peer);
    QtFormPeer& peer() const { return peer_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QtFormPeer& peer_;
};

}  // namespace tk
