#pragma once
// The program's message loops on Win32 and what runs on their clock.
//
// Work that must happen at times of its own while a window is on screen
// (the scrolling panel's steps) is woken by the loop's own wait for the next
// message: the wait's timeout is the time to the next step. Under Wine a
// timer of the window system's costs two more round trips to its server at
// every tick (the WM_TIMER fetched, then the empty queue found again) on top
// of the wait itself.
//
// While a loop that is not the program's runs (a menu's, a move's or size's,
// a scroll bar's, a caption button's), nothing wakes that wait: each message
// that can start such a loop is handed to its window with the clocked work's
// own window timer armed, and the timer is killed again when the program's
// loop next waits.
#include "toolkit/win32/Api.h"

namespace tk::win32 {

class Clocked {
public:
    virtual ~Clocked() = default;
    // Does what is due now; returns the milliseconds until it is next due.
    virtual int RunDue() = 0;
    // Arms (true) or kills (false) the window timer that does the same work
    // while another loop than the program's runs.
    virtual void TimerFallback(bool armed) = 0;
};

// Clocked work runs from the program's loops from StartClocked on, until
// StopClocked. Nothing started, the loops wait without a timeout.
void StartClocked(Clocked& work);
void StopClocked(Clocked& work);

// Runs the clocked work that is due, disarms the fallback timers, and returns
// how long the loop may wait (INFINITE when nothing is clocked).
DWORD RunClocked();

// One message through the keyboard handling (PreTranslate) and on to its
// window, with the fallback timers armed when it may start a loop of
// another's.
void Dispatch(MSG& msg);

// The program's loop: takes messages and runs clocked work until done is
// set or WM_QUIT comes. False on WM_QUIT, with its code in msg.wParam.
bool RunLoop(const bool& done, MSG& msg);

}  // namespace tk::win32
