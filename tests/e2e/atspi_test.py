#!/usr/bin/python3
"""What a screen reader finds in the running program, through AT-SPI.

Run by atspi.sh, with the program already showing its main window on the
session's accessibility bus. Walks the accessible tree as Orca would, checks
roles, names and states, reads the information text, and presses a label, a
menu item and a button through their accessible actions, as a screen reader
user does. Every request to the program is an AT-SPI call that must answer:
one that runs a modal loop inside the call never gets its reply.

  atspi_test.py OPENER_LOG

OPENER_LOG is the stand-in opener's record file: the test waits there for the
links the presses ask for (atspi.sh checks the records themselves).
Exits 0 when every check passes, 1 on the first that fails.
"""

import sys
import time

import pyatspi

OPENER_LOG = sys.argv[1]

SPONSOR_LABELS = {"EmailThatCounts", "Greenfield Online", "PlatinClicks"}
MENU_GROUPS = ["Surfing", "Mails", "Clicks", "Surveys", "Webmaster", "Help"]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def note(message):
    print("    " + message, flush=True)


def wait_for(what, probe, limit=10.0):
    """Polls probe until it returns something true; fails after limit seconds."""
    end = time.monotonic() + limit
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out after %.0f s waiting for %s" % (limit, what))
        time.sleep(0.1)


def holds(probe, seconds):
    """Whether probe stays true for the given time."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not probe():
            return False
        time.sleep(0.1)
    return True


def children(obj):
    return [c for c in (obj.getChildAtIndex(i) for i in range(obj.childCount)) if c is not None]


def descendants(obj):
    for child in children(obj):
        yield child
        yield from descendants(child)


def states(obj):
    return set(obj.getState().getStates())


def state_names(obj):
    return sorted(pyatspi.stateToString(s) for s in states(obj))


def records():
    try:
        with open(OPENER_LOG) as f:
            return sum(1 for line in f if line.rstrip("\n") == "END")
    except FileNotFoundError:
        return 0


def find_app():
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app.name == "Zellory":
                return app
        return None

    return wait_for('the application "Zellory" on the accessibility bus', probe, 20)


def window(app, name):
    """The program's shown window with this name, or None."""
    for w in children(app):
        if w.name == name and pyatspi.STATE_SHOWING in states(w):
            return w
    return None


def find(root, role, name):
    for obj in descendants(root):
        if obj.getRole() == role and obj.name == name:
            return obj
    raise Failure("no %s named %r in %r" % (pyatspi.Role(role), name, root.name))


def action_names(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(obj, what):
    """Runs the object's first action. The call must answer, and at once:
    the command runs after the reply, from the program's event loop."""
    action = obj.queryAction()
    check(action.nActions > 0, "%s offers no action" % what)
    # Read before the press: once the command has blocked the window (a modal
    # dialog), the item offers nothing any more.
    name = action.getName(0)
    started = time.monotonic()
    try:
        done = action.doAction(0)
    except Exception as error:  # a D-Bus error: the program did not answer
        raise Failure("pressing %s got no answer: %s" % (what, error))
    note("pressed %s (%s): answered %s in %.2f s" % (what, name, done, time.monotonic() - started))
    check(done, "pressing %s was refused" % what)


def refused(obj, what):
    """Whether a press on obj is refused: it offers no action, or the request
    to run one fails."""
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return True
    if action.nActions == 0:
        note("%s offers no action" % what)
        return True
    try:
        done = action.doAction(0)
    except Exception as error:
        raise Failure("pressing %s got no answer: %s" % (what, error))
    note("pressing %s answered %s" % (what, done))
    return not done


def check_main_window(app):
    main = wait_for('the main window "Zellory"', lambda: window(app, "Zellory"))
    check(main.getRole() == pyatspi.ROLE_FRAME, "the main window's role is %s, not frame" % main.getRoleName())
    check(pyatspi.STATE_MODAL not in states(main), "the main window is modal: %s" % state_names(main))

    links = [o for o in descendants(main) if o.getRole() == pyatspi.ROLE_LINK]
    names = [o.name for o in links]
    note("links: %s" % names)
    check(len(links) == 7, "the main window has %d links, not 7: %s" % (len(links), names))
    check(SPONSOR_LABELS <= set(names), "missing links: %s" % (SPONSOR_LABELS - set(names)))
    for link in links:
        check(link.name, "a link has no name")
        check(action_names(link) == ["Press"], "link %r offers %s" % (link.name, action_names(link)))

    # The coins are decoration: a reader does not stop at seven unnamed pictures.
    pictures = [o for o in descendants(main) if o.getRole() in (pyatspi.ROLE_IMAGE, pyatspi.ROLE_ICON)]
    check(not pictures, "the main window shows %d pictures to a reader: %s" % (len(pictures), [p.name for p in pictures]))

    bars = [o for o in descendants(main) if o.getRole() == pyatspi.ROLE_MENU_BAR]
    check(len(bars) == 1, "%d menu bars in the main window" % len(bars))
    groups = [c.name for c in children(bars[0])]
    check(groups == MENU_GROUPS, "the menu bar holds %s, not %s" % (groups, MENU_GROUPS))
    return main


def menu_item(main, name):
    return find(main, pyatspi.ROLE_MENU_ITEM, name)


def check_information(app, main):
    press(menu_item(main, "Information"), 'the menu item "Information"')
    info = wait_for('the window "Information"', lambda: window(app, "Information"))
    check(info.getRole() == pyatspi.ROLE_FRAME, "the information window's role is %s, not frame" % info.getRoleName())
    check(pyatspi.STATE_MODAL not in states(info), "the information window is modal")

    texts = []
    for obj in descendants(info):
        try:
            texts.append((obj, obj.queryText()))
        except NotImplementedError:
            pass
    check(len(texts) == 1, "the information window has %d text objects, not 1" % len(texts))
    panel, text = texts[0]
    check(pyatspi.STATE_EDITABLE not in states(panel), "the information text is editable: %s" % state_names(panel))
    whole = text.getText(0, -1)
    check(text.characterCount == len(whole), "characterCount %d, but the text has %d characters"
          % (text.characterCount, len(whole)))
    lines = whole.split("\n")
    note("information text: %d lines, %r ... %r (%s, %s)"
         % (len(lines), lines[0], lines[-1], panel.getRoleName(), state_names(panel)))
    check(len(lines) == 57, "the information text has %d lines, not 57" % len(lines))
    check(lines[0].startswith("For those who for the first time has met with such"), "first line %r" % lines[0])
    check(lines[-1] == "Good Luck!", "last line %r" % lines[-1])
    # The six ways of earning, each at the start of a line, in their order.
    starts = [next((i for i, l in enumerate(lines) if l.startswith("%d) " % n)), -1) for n in range(1, 7)]
    check(-1 not in starts and starts == sorted(starts), "the numbered items are at lines %s" % starts)
    # A part read out of the middle is that part of the whole.
    check(text.getText(10, 40) == whole[10:40], "getText(10, 40) is not that part of the whole text")


def check_about(app, main):
    press(menu_item(main, "About..."), 'the menu item "About..."')
    about = wait_for('the dialog "About..."', lambda: window(app, "About..."))
    check(about.getRole() == pyatspi.ROLE_DIALOG, "the about box's role is %s, not dialog" % about.getRoleName())
    wait_for("the about box in the modal state", lambda: pyatspi.STATE_MODAL in states(about), 5)
    ok = find(about, pyatspi.ROLE_PUSH_BUTTON, "OK")
    press(ok, 'the button "OK"')
    wait_for("the about box to close", lambda: window(app, "About...") is None)
    check(records() == 1, "the about box opened a link")


def check_sponsor_visit(app, main):
    press(menu_item(main, "PlatinClicks"), 'the menu item "PlatinClicks"')
    dialog = wait_for('the dialog "PlatinClicks"', lambda: window(app, "PlatinClicks"))
    check(dialog.getRole() == pyatspi.ROLE_DIALOG, "the description's role is %s, not dialog" % dialog.getRoleName())
    wait_for("the description dialog in the modal state", lambda: pyatspi.STATE_MODAL in states(dialog), 5)
    note("the dialog: %s" % state_names(dialog))
    check(records() == 1, "a link was opened while the description is showing")

    # While the dialog runs, the main window takes no input, from a screen
    # reader no more than from the mouse: a second visit cannot start.
    label = find(main, pyatspi.ROLE_LINK, "EmailThatCounts")
    check(refused(label, "the link %r during the visit" % label.name), "the link %r was pressed" % label.name)
    check(refused(menu_item(main, "Spedia"), 'the menu item "Spedia" during the visit'),
          'the menu item "Spedia" was pressed')
    check(holds(lambda: records() == 1 and window(app, "PlatinClicks") is not None, 1.0),
          "a press on the blocked main window did something (records: %d)" % records())

    press(find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Registration"), 'the button "Registration"')
    wait_for("the description dialog to close", lambda: window(app, "PlatinClicks") is None)
    wait_for("the PlatinClicks signup link", lambda: records() >= 2)


def main():
    app = find_app()
    try:
        print("--- the main window: a frame with seven links, a menu bar and no pictures", flush=True)
        main_window = check_main_window(app)
        print("--- a press on a label opens its link", flush=True)
        press(find(main_window, pyatspi.ROLE_LINK, "Greenfield Online"), 'the link "Greenfield Online"')
        wait_for("the surveys link", lambda: records() >= 1)
        print("--- the information window's whole text", flush=True)
        check_information(app, main_window)
        print("--- the about box: a modal dialog, closed with its button", flush=True)
        check_about(app, main_window)
        print("--- a sponsor visit from the menu; presses on the main window refused meanwhile", flush=True)
        check_sponsor_visit(app, main_window)
    except Failure as failure:
        print("    reason: %s" % failure, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
