#pragma once
// Helpers for tests that drive the program's real windows in-process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/driver/Driver.h"
#include "toolkit/Shell.h"
#include "toolkit/qt/QtAccess.h"

namespace testing_support {

using LinkRecorder = drive::ShellRecorder;

// The clock the scrolling panel reads in these tests; tests move it on.
std::int64_t& FakeNowMs();
inline void AdvanceClock(std::int64_t ms)
{
    FakeNowMs() += ms;
}

// Waits (processing events) until the window is shown and active and has a
// focus widget, as a modal dialog is once its loop runs.
inline bool WaitActive(QWidget* window, int timeoutMs = 5000)
{
    return QTest::qWaitFor(
        [window] { return window->isVisible() && window->isActiveWindow() && QApplication::focusWidget() != nullptr; },
        timeoutMs);
}

// Whether the form's modal run is going: what the watchdog watches, since a
// fault may leave the run going with its window hidden or no longer modal.
inline bool InModalRun(const TForm& form)
{
    return tk::PeerOf(form.Model()).modalLoop != nullptr;
}

// Ends a modal run the test could not end: closes the window as a person
// would and, should the run go on all the same, leaves its loop, so the test
// fails at once instead of hanging.
inline void EndStuckRun(const TForm& form)
{
    tk::WindowOf(form)->close();
    if (QEventLoop* loop = tk::PeerOf(form.Model()).modalLoop)
        loop->quit();
}

// Runs action once form is shown and active (from inside its modal loop,
// when it has one). Polls, so it may be armed before whatever opens the form
// runs nested event loops of its own. A watchdog ends the run and fails the
// test if the action never ran or never ended the run, so a broken driver or
// a modal run that does not end cannot hang the suite.
inline void WhenShown(const TForm& form, std::function<void()> action, int watchdogMs = 10000)
{
    const TForm* target = &form;
    QWidget* window = tk::WindowOf(form);
    auto* poll = new QTimer(window);
    auto* started = new QElapsedTimer;
    started->start();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, window, [=] {
        const bool ready = window->isVisible() && window->isActiveWindow() && QApplication::focusWidget() != nullptr;
        if (!ready && started->elapsed() < watchdogMs)
            return;
        poll->stop();
        poll->deleteLater();
        const bool timedOut = !ready;
        delete started;
        if (timedOut) {
            ADD_FAILURE() << "window " << window->windowTitle().toStdString() << " never became active";
            EndStuckRun(*target);
            return;
        }
        action();
        if (InModalRun(*target)) {
            QTimer::singleShot(watchdogMs, window, [target, window] {
                if (InModalRun(*target)) {
                    ADD_FAILURE() << "watchdog ended the modal run of " << window->windowTitle().toStdString();
                    EndStuckRun(*target);
                }
            });
        }
    });
    poll->start();
}

inline void ClickWidget(QWidget* widget, QPoint pos = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos.isNull() ? widget->rect().center() : pos);
}

// Sends a key to whatever has the focus, or to the active window.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr)
        target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, mods);
}

// The widget's own pixels, as painted.
inline QImage Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts pixels of img within rect whose colour is within tolerance of c.
inline int CountColour(const QImage& img, const QRect& rect, QColor c, int tolerance = 60)
{
    int n = 0;
    const QRect r = rect.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <=
                tolerance)
                ++n;
        }
    return n;
}

// A designed length, or box, as the window shows it: scaled by the window's
// factor, each edge on its own, as the layout scales them. In the designed
// faces at the designed density the factor is 1 and these are the designed
// numbers.
inline int Scaled(const TForm& form, int v)
{
    return static_cast<int>(std::lround(v * form.ScaleFactor()));
}
inline TBounds Scaled(const TForm& form, const TBounds& b)
{
    const int left = Scaled(form, b.left);
    const int top = Scaled(form, b.top);
    return {left, top, Scaled(form, b.left + b.width) - left, Scaled(form, b.top + b.height) - top};
}
inline QRect ScaledRect(const TForm& form, const TBounds& b)
{
    const TBounds s = Scaled(form, b);
    return {s.left, s.top, s.width, s.height};
}

}  // namespace testing_support
