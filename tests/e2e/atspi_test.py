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
ABOUT_DESCRIPTION = "Zellory Version 2.00"
# Access key; the keys from the window; shortcut (GTK's accelerator syntax).
KEY_BINDINGS = [
    ("Help", "<Alt>h;<Alt>h;"),
    ("Information", "i;<Alt>h:i;F1"),
    ("About...", "a;<Alt>h:a;<Control>F1"),
    ("Home Page", "h;<Alt>h:h;<Shift>F1"),
    ("PlatinClicks", "l;<Alt>c:l;"),
]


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


def check_key_bindings(main):
    """Each item's access key, the keys that reach it from the window and its
    shortcut, as the readers parse an action's key binding."""
    for name, binding in KEY_BINDINGS:
        item = menu_item(main, name)
        got = item.queryAction().getKeyBinding(0)
        check(got == binding, "the menu item %r has the key binding %r, not %r" % (name, got, binding))
    note("key bindings: %s" % ", ".join("%s %s" % pair for pair in KEY_BINDINGS))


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
    check_lines(text, lines)
    check_extents(panel, text, lines)


def line_starts(lines):
    starts, at = [], 0
    for line in lines:
        starts.append(at)
        at += len(line) + 1
    return starts


def check_lines(text, lines):
    """Line by line, as flat review and say-all go: each line from its start
    to the next one's, line break included, whichever offset in it is asked
    for, and the lines before and after it."""
    starts = line_starts(lines)
    LINE = pyatspi.TEXT_BOUNDARY_LINE_START
    for i, line in enumerate(lines):
        last = i == len(lines) - 1
        want = (line if last else line + "\n", starts[i], starts[i] + len(line) + (0 if last else 1))
        for offset in sorted({starts[i], starts[i] + len(line) // 2, starts[i] + len(line)}):
            got = tuple(text.getTextAtOffset(offset, LINE))
            check(got == want, "line %d at offset %d reads %r, not %r" % (i + 1, offset, got, want))
        if i > 0:
            got = tuple(text.getTextAfterOffset(starts[i - 1], LINE))
            check(got == want, "the line after line %d reads %r, not line %d" % (i, got, i + 1))
        if not last:
            got = tuple(text.getTextBeforeOffset(starts[i + 1], LINE))
            check(got == want, "the line before line %d reads %r, not line %d" % (i + 2, got, i + 1))
    note("all %d lines read one by one, with the lines before and after each" % len(lines))


def extents(text, offset):
    return tuple(text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS))


def check_extents(panel, text, lines):
    """The characters are where the panel paints them now: the lines one
    line height apart, each centred, all moving up as the text scrolls; a
    point on a painted character finds that character."""
    starts = line_starts(lines)
    px, py, pw, ph = panel.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    tops = [extents(text, s)[1] for s in starts]
    height = extents(text, 0)[3]
    check(height > 0, "the first character has no height: %s" % (extents(text, 0),))
    # Read in one go, the tops may straddle a scroll step.
    steps = {b - a for a, b in zip(tops, tops[1:])}
    check(steps <= {height, height - 1, height + 1} and height in steps,
          "the lines' tops are not one line height (%d) apart: steps %s" % (height, sorted(steps)))

    def a_line_past_the_first_on_the_panel():
        for i in range(1, len(lines)):
            y = extents(text, starts[i])[1]
            if lines[i].strip() and py <= y and y + height <= py + ph:
                return i
        return None

    i = wait_for("a line past the first scrolled onto the panel", a_line_past_the_first_on_the_panel, 60)
    line = lines[i]
    x0, y0, w0, h0 = extents(text, starts[i])
    xn, yn, wn, hn = extents(text, starts[i] + len(line) - 1)
    check(w0 > 0 and wn > 0 and xn > x0, "line %d's characters run from %d to %d" % (i + 1, x0, xn + wn))
    middle = (x0 + xn + wn) / 2
    check(abs(middle - (px + pw / 2)) <= 2,
          "line %d is not centred: it runs %d..%d on a panel %d..%d" % (i + 1, x0, xn + wn, px, px + pw))
    note("line %d, %r, is painted at %d,%d..%d on the panel at %d,%d %dx%d"
         % (i + 1, line, x0, y0, xn + wn, px, py, pw, ph))

    # The point at the middle of a character finds it again; the text moves a
    # pixel every tenth of a second, so the two calls are tried a few times.
    for column in (0, len(line) // 2, len(line) - 1):
        offset = starts[i] + column

        def found_again():
            x, y, w, h = extents(text, offset)
            return text.getOffsetAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS) == offset

        wait_for("the point on character %d of line %d to find it" % (column, i + 1), found_again, 5)
    check(text.getOffsetAtPoint(px + pw // 2, py + ph + 20, pyatspi.DESKTOP_COORDS) == -1,
          "a point below the panel finds a character")

    # As the text scrolls, its extents follow it up.
    wait_for("line %d's extents to move up with the scroll" % (i + 1),
             lambda: extents(text, starts[i])[1] < y0, 5)


def check_about(app, main):
    press(menu_item(main, "About..."), 'the menu item "About..."')
    about = wait_for('the dialog "About..."', lambda: window(app, "About..."))
    check(about.getRole() == pyatspi.ROLE_DIALOG, "the about box's role is %s, not dialog" % about.getRoleName())
    wait_for("the about box in the modal state", lambda: pyatspi.STATE_MODAL in states(about), 5)
    ok = find(about, pyatspi.ROLE_PUSH_BUTTON, "OK")
    # What the box is for, announced with the dialog when it opens.
    note("the about box: %r, described %r" % (about.name, about.description))
    check(about.description == ABOUT_DESCRIPTION, "the about box is described %r" % about.description)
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
    shown = [o for o in descendants(dialog)
             if o.getRole() == pyatspi.ROLE_TEXT and pyatspi.STATE_SHOWING in states(o)]
    check(len(shown) == 1, "%d text boxes show in the description dialog" % len(shown))
    note("its text box: %r, %s" % (shown[0].name, state_names(shown[0])))
    check(shown[0].name == "Description of PlatinClicks", "the text box is named %r" % shown[0].name)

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
        print("--- the menu items' access keys and shortcuts", flush=True)
        check_key_bindings(main_window)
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
