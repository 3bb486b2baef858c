#pragma once
#include <QWidget>

namespace tk {

struct FormImpl;

// The top-level window behind a form. Closing a secondary window only hides
// it; closing the main window ends the application. Esc closes nothing:
// the program's dialogs have no cancel button.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(FormImpl& form);
    const FormImpl& form() const { return form_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FormImpl& form_;
};

}  // namespace tk
