#!/usr/bin/python3
# A screen reader's view of the running desktop program: its tree on the
# accessibility bus (AT-SPI), as Orca would walk it, dumped and checked.
#
#   tools/a11y-dump.py [--check] [--out FOLDER] [--timeout SECONDS]
#
# Waits for the application QX70 on the bus, then dumps the main window
# (main.txt), opens Program > Batch ChannelEdit and dumps the batch window
# (batch.txt), opens Program > Read from Radio, answers its question and dumps
# the clone window while it reads (clone.txt); each line is a node's role,
# name, description and the label it is tied to, indented by depth. With
# --check every control of those three windows must have a name (a list or
# text field: a name or a label tied to it), the menu bar must list the five
# menus, the band list must be labelled, and a cell of the channel grid must
# read with its channel and column ("Channel 1, RX Freq, ..."). Exit status 0
# when all holds, 1 with the failures on stderr.
#
# Runs under Debian's /usr/bin/python3 with python3-pyatspi, against a
# session with the accessibility bus (tools/check-a11y.sh sets one up under
# Xvfb).
import argparse
import os
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_MENU,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_SLIDER,
}
# Fields that may speak their label instead of a name of their own.
LABELLED_ROLES = {pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON}
# The grid's cells are many: the dump lists a few, the check asks the table.
CELLS_LISTED = 40

failures = []


def fail(text):
    failures.append(text)
    print('a11y-dump: ' + text, file=sys.stderr)


def label_of(node):
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0:
                return relation.getTarget(0).name or ''
    except Exception:  # a node that went away while it was read
        pass
    return ''


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(node, depth, lines, controls):
    """Appends the subtree's lines; collects the showing controls."""
    try:
        role = node.getRole()
        line = '  ' * depth + node.getRoleName() + ' "' + (node.name or '') + '"'
    except Exception:
        return
    if node.description:
        line += ' description="' + node.description + '"'
    label = label_of(node)
    if label:
        line += ' labelled-by="' + label + '"'
    lines.append(line)
    if role in CONTROL_ROLES and showing(node):
        controls.append((node, label))
    count = node.childCount
    if role == pyatspi.ROLE_TABLE:
        count = min(count, CELLS_LISTED)
    if role == pyatspi.ROLE_COMBO_BOX:
        return  # its popup list holds every entry; they are not controls of the window
    for i in range(count):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, lines, controls)


def find_application(timeout):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == 'QX70':
                return app
        time.sleep(0.2)
    return None


def find_window(app, test, timeout):
    end = time.time() + timeout
    while time.time() < end:
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and test(window):
                return window
        time.sleep(0.2)
    return None


def find(node, test, depth=0):
    if test(node):
        return node
    if depth > 12 or node.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_COMBO_BOX):
        return None
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            found = find(child, test, depth + 1)
            if found is not None:
                return found
    return None


def dump(window, path, what):
    lines, controls = [], []
    walk(window, 0, lines, controls)
    with open(path, 'w', encoding='utf-8') as out:
        out.write('\n'.join(lines) + '\n')
    for node, label in controls:
        name = (node.name or '').strip()
        if name:
            continue
        if node.getRole() in LABELLED_ROLES and label.strip():
            continue
        fail('%s: a %s without a name' % (what, node.getRoleName()))
    return controls


def do_action(node):
    """Presses a control through the bus. A command that opens a modal window
    answers only when the window closes: the call is not waited for."""
    Atspi.set_timeout(1000, -1)
    try:
        node.queryAction().doAction(0)
    except GLib.GError:
        pass
    finally:
        Atspi.set_timeout(-1, -1)


def press_menu_item(window, menu_name, item_name):
    """Runs a menu command through the bus, as a screen reader's user would."""
    item = find(window, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name == item_name)
    if item is None:
        fail('no menu item "%s" under %s' % (item_name, menu_name))
        return False
    do_action(item)
    return True


def press_button(window, names):
    button = find(window, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name in names)
    if button is None:
        return False
    do_action(button)
    return True


def main():
    parser = argparse.ArgumentParser(description='Dump and check the program on the accessibility bus.')
    parser.add_argument('--check', action='store_true')
    parser.add_argument('--out', default='.')
    parser.add_argument('--timeout', type=float, default=30)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    app = find_application(args.timeout)
    if app is None:
        fail('the application QX70 never came on the accessibility bus')
        return 1
    main_window = find_window(app, lambda w: w.name.startswith('QX70'), args.timeout)
    if main_window is None:
        fail('no main window')
        return 1
    dump(main_window, os.path.join(args.out, 'main.txt'), 'main window')

    menu_bar = find(main_window, lambda n: n.getRole() == pyatspi.ROLE_MENU_BAR)
    menus = [menu_bar.getChildAtIndex(i).name for i in range(menu_bar.childCount)] if menu_bar else []
    for menu in ('File', 'Edit', 'Program', 'Setup', 'Help'):
        if menu not in menus:
            fail('the menu bar lists no menu %s (it lists %s)' % (menu, menus))
    band = find(main_window, lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX and label_of(n) == 'Frequency')
    if band is None:
        fail('no list labelled "Frequency" (the band list)')
    elif not band.description:
        fail('the band list has no description')
    grid = find(main_window, lambda n: n.getRole() == pyatspi.ROLE_TABLE)
    if grid is None:
        fail('no table (the channel grid)')
    else:
        if grid.name != 'Memory Channel':
            fail('the grid is named "%s"' % grid.name)
        table = grid.queryTable()
        cell = table.getAccessibleAt(0, 1)
        if cell is None or not cell.name.startswith('Channel 1, RX Freq'):
            fail('cell 1, 1 of the grid reads "%s"' % (cell.name if cell else None))
        cell = table.getAccessibleAt(11, 3)
        if cell is None or not cell.name.startswith('Channel 12, Decode'):
            fail('cell 12, 3 of the grid reads "%s"' % (cell.name if cell else None))
        with open(os.path.join(args.out, 'main.txt'), 'a', encoding='utf-8') as out:
            out.write('table cells: %d rows, %d columns; (12, 3) reads "%s"\n' %
                      (table.nRows, table.nColumns, cell.name if cell else ''))

    if press_menu_item(main_window, 'Program', 'Batch ChannelEdit'):
        batch = find_window(app, lambda w: w.name == 'Batch ChannelEdit', args.timeout)
        if batch is None:
            fail('the batch window did not come up')
        else:
            controls = dump(batch, os.path.join(args.out, 'batch.txt'), 'batch window')
            if len(controls) < 20:
                fail('the batch window shows only %d controls' % len(controls))
            press_button(batch, ('Close',))

    if press_menu_item(main_window, 'Program', 'Read from Radio'):
        # The question before a read; then the clone window while it reads.
        question = find_window(app, lambda w: w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) and
                               find(w, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON) is not None,
                               args.timeout)
        if question is None or not press_button(question, ('OK', 'Yes', '&OK', '&Yes')):
            fail('no question with OK before the read')
        else:
            clone = find_window(app, lambda w: w.name == 'Read from Radio' or
                                find(w, lambda n: n.getRole() == pyatspi.ROLE_PROGRESS_BAR) is not None,
                                args.timeout)
            if clone is None:
                fail('the clone window did not come up')
            else:
                controls = dump(clone, os.path.join(args.out, 'clone.txt'), 'clone window')
                if not any(node.getRole() == pyatspi.ROLE_PROGRESS_BAR for node, _ in controls):
                    fail('the clone window shows no progress bar')
    if failures:
        return 1
    print('a11y-dump: the main window, the batch window and the clone window are named; trees in ' + args.out)
    return 0


if __name__ == '__main__':
    sys.exit(main())
