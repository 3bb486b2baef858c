#pragma once
// The widgets behind the components.
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/Model.h"

namespace tk {

class PanelScreen;

// A label or a picture: its click goes to the model when the left button is
// pressed and released over it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    ClickLabel(ControlModel& model, QWidget* parent);
    ControlModel& model() const { return model_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ControlModel& model_;
    bool pressed_ = false;
};

// The client area of a form, below its menu bar; it holds the components.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Runs work from the event loop once the area has first been painted;
    // where it has been already, on the loop's next turn.
    void WhenPainted(std::function<void()> work);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool painted_ = false;
    std::vector<std::function<void()>> whenPainted_;
};

// A bitmap button; its press goes to the model.
class BitButton : public QPushButton {
    Q_OBJECT
public:
    BitButton(ButtonModel& model, QWidget* parent);
    ButtonModel& model() const { return model_; }

private:
    ButtonModel& model_;
};

class BevelWidget : public QWidget {
    Q_OBJECT
public:
    BevelWidget(BevelModel& model, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BevelModel& model_;
};

class ShadowLabel : public QWidget {
    Q_OBJECT
public:
    ShadowLabel(CaptionModel& model, QWidget* parent);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CaptionModel& model_;
};

// Credits-style scrolling text. The offset comes from the model's clock,
// never accumulated, and the timer runs only while the panel is on screen.
// On an X display at a whole-number pixel ratio the panel draws its own
// window: a step moves what only moves there and sends the rows that come in.
class ScrollPanel : public QWidget {
    Q_OBJECT
public:
    ScrollPanel(PanelModel& model, QWidget* parent);
    ~ScrollPanel() override;
    PanelModel& model() const { return model_; }
    int shownOffset() const { return shownOffset_; }
    const QStringList& lines() const { return lines_; }
    // Whether the panel draws its window itself rather than through Qt's
    // picture of the window.
    bool drawsOwnWindow() const { return screen_ != nullptr; }
    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void step();
    void scheduleNext();
    // Line i as drawn on the panel's colour, in a picture of its own; null
    // where the screen's ratio would put the line between device pixels.
    const QPixmap* drawnLine(int i);
    void forgetDrawnLines();
    // Forgets the drawn lines that lie wholly outside the panel.
    void dropLinesOutOfView();
    // Draws the window itself where it can, else through Qt.
    void chooseHowToDraw();
    // Device rows [from, to) of the panel at the shown offset, to the window.
    void putRows(int from, int to);
    // Moves the window's text up by moved (less than the panel's height).
    void moveOnScreen(int moved);

    // A drawn line's pixels and where its ink lies in them, in device pixels.
    struct Picture {
        QImage pixels;
        QRect ink;
    };
    const Picture* picture(int i);

    PanelModel& model_;
    QStringList lines_;
    std::vector<QPixmap> drawn_;  // by line; null until the line comes into view
    std::vector<Picture> pictures_;  // by line, beside drawn_, while the panel draws its window
    int shownOffset_ = 0;
    QTimer timer_;
    std::unique_ptr<PanelScreen> screen_;
    std::vector<std::uint32_t> rows_;  // the rows a step sends
};

}  // namespace tk
