#!/usr/bin/python3
"""Drives the real sortdemo on the AT-SPI bus as a screen reader meets it.

Reads the accessibility tree and listens for focus and window events with
pyatspi, while xdotool types as the pupil would. Run by run_a11y.sh inside its
own X server and D-Bus session. Usage: a11y_check.py SORTDEMO_BINARY ERROR_LOG
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

binary, error_log = sys.argv[1], sys.argv[2]


class Failure(Exception):
    pass


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def role(obj):
    return obj.getRoleName()


def text_of(obj):
    try:
        return obj.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def lineage_faults(obj):
    """Where the line of parents from obj up to the application is broken:
    a child its parent does not list at the index it reports."""
    faults = []
    while obj is not None and role(obj) != 'application':
        parent = obj.parent
        index = obj.getIndexInParent()
        if parent is None:
            faults.append(f'{role(obj)} {obj.name!r} has no parent')
            break
        if index < 0 or index >= parent.childCount or parent.getChildAtIndex(index) != obj:
            faults.append(f'{role(obj)} {obj.name!r} is not child {index} of {role(parent)} {parent.name!r}')
        obj = parent
    return faults


def ancestors(obj):
    found = []
    while obj.parent is not None and role(obj.parent) != 'application':
        obj = obj.parent
        found.append(f'{role(obj)}:{obj.name}')
    return found


class Focus:
    """What a focus event said, read at once: the editor of a cell is gone
    as soon as the next cell is current."""

    def __init__(self, obj):
        self.source = obj
        self.role = role(obj)
        self.name = obj.name
        self.description = obj.description
        self.text = text_of(obj)
        self.ancestors = ancestors(obj)
        self.faults = lineage_faults(obj)

    def __repr__(self):
        return (f'<{self.role} {self.name!r} description {self.description!r} text {self.text!r} '
                f'in {" / ".join(self.ancestors)}{" FAULTS " + "; ".join(self.faults) if self.faults else ""}>')


focus_events = []
windows = []
changed_texts = []
carets = []  # (place in focus_events when it came, source)


def on_event(event):
    try:
        if event.type.startswith('object:state-changed:focused'):
            if event.detail1 == 1:
                focus_events.append(Focus(event.source))
        elif event.type.startswith('window:activate'):
            windows.append(event.source)
        elif event.type.startswith('object:text-caret-moved'):
            carets.append((len(focus_events), event.source))
        elif event.type.startswith('object:text-changed'):
            changed_texts.append(event.source)
    except Exception as error:  # an object gone before it could be read
        focus_events.append(f'unreadable: {error}')


pyatspi.Registry.registerEventListener(on_event, 'object:state-changed:focused', 'window:activate',
                                       'object:text-caret-moved', 'object:text-changed')


def keys(*names):
    subprocess.run(['xdotool', 'key', '--delay', '120', *names], check=True)


def type_text(text):
    subprocess.run(['xdotool', 'type', '--delay', '60', '--', text], check=True)


def await_focus(expected, what, timeout=5):
    """Waits until the last focus event matches `expected` (a dict of
    Focus attributes) and checks that the line of parents is whole."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump(0.1)
        last = focus_events[-1] if focus_events else None
        if isinstance(last, Focus) and all(getattr(last, k) == v for k, v in expected.items()):
            pump(0.3)  # nothing may follow and take the focus away
            if focus_events[-1] is last:
                if last.faults:
                    raise Failure(f'{what}: {last}')
                print(f'a11y: {what}: {last}')
                return last
    raise Failure(f'{what}: expected focus {expected}, events: {focus_events[-6:]}')


def await_state(look, what, timeout=20):
    """Pumps events until look() returns something true, and returns that;
    fails with `what` at the deadline."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump(0.1)
        seen = look()
        if seen:
            return seen
    raise Failure(f'{what} within {timeout} seconds')


def cell_focus(column, columns, value):
    expected = {'role': 'text', 'name': f'столбец {column} из {columns}', 'text': value,
                'description': '' if value else 'пусто'}
    return expected


def in_row(focus):
    # A screen reader takes a caret move in a focused field, seen before the
    # field's focus, for a move inside the field it is on, and says nothing
    # of the new cell: the editor's caret must also be told after its focus.
    position = focus_events.index(focus)
    if not any(after > position and source == focus.source for after, source in carets):
        raise Failure(f'the cell editor told no caret after its focus: {focus}')
    if focus.ancestors[:2] != ['filler:', 'table:Массив'] and focus.ancestors[:1] != ['table:Массив']:
        raise Failure(f'the cell editor is not inside the table "Массив": {focus}')


def find(root, predicate):
    for child in root:
        if child is None:
            continue
        if predicate(child):
            return child
        found = find(child, predicate)
        if found is not None:
            return found
    return None


def named(root, role_name, name):
    found = find(root, lambda o: role(o) == role_name and o.name == name)
    if found is None:
        raise Failure(f'no {role_name} named {name!r}')
    return found


def application():
    for _ in range(100):
        pump(0.1)
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == 'sortdemo':
                return app
    raise Failure('sortdemo did not appear on the accessibility bus')


def check_start(app):
    focus = await_focus(cell_focus(1, 1, ''), 'at start', timeout=20)
    in_row(focus)
    form = named(app, 'filler', 'Form1')
    table = named(form, 'table', 'Массив')
    info = table.queryTable()
    if (info.nRows, info.nColumns) != (1, 1):
        raise Failure(f'the table has {info.nRows} rows and {info.nColumns} columns, not 1 and 1')
    cell = info.getAccessibleAt(0, 0)
    if (role(cell), cell.name, cell.description) != ('table cell', 'столбец 1 из 1', 'пусто'):
        raise Failure(f'the empty cell reads {role(cell)} {cell.name!r} {cell.description!r}')
    named(form, 'text', 'Кол строк')
    for caption in ('В ручную', 'рандом', 'Очистка', 'Действия'):
        named(form, 'push button', caption)
    return form


def check_moves(form):
    count = named(form, 'text', 'Кол строк')
    count.queryComponent().grabFocus()
    await_focus({'role': 'text', 'name': 'Кол строк'}, 'count field')
    type_text('5')
    keys('shift+Tab', 'shift+Tab')
    await_focus({'role': 'push button', 'name': 'В ручную'}, 'fill by hand')
    keys('Return', 'shift+Tab')
    in_row(await_focus(cell_focus(1, 5, ''), 'into the row by Shift+Tab'))
    type_text('54')
    keys('Tab')
    in_row(await_focus(cell_focus(2, 5, ''), 'Tab'))
    type_text('-7')
    keys('shift+Tab')
    in_row(await_focus(cell_focus(1, 5, '54'), 'Shift+Tab'))
    keys('shift+Tab')
    in_row(await_focus(cell_focus(5, 5, ''), 'Shift+Tab round to the last cell'))
    keys('Tab', 'Tab')
    in_row(await_focus(cell_focus(2, 5, '-7'), 'Tab twice round to the second cell'))
    info = named(form, 'table', 'Массив').queryTable()
    cell = info.getAccessibleAt(0, 0)
    if (cell.name, cell.description) != ('столбец 1 из 5', '54'):
        raise Failure(f'the first cell reads {cell.name!r} {cell.description!r}')


def check_box(form):
    count = named(form, 'text', 'Кол строк')
    count.queryComponent().grabFocus()
    await_focus({'role': 'text', 'name': 'Кол строк'}, 'count field')
    keys('ctrl+a')
    type_text('0')
    keys('shift+Tab', 'shift+Tab', 'Return')
    button = await_focus({'role': 'push button', 'name': 'OK'}, 'the box')
    box = windows[-1] if windows else None
    if box is None or role(box) != 'alert':
        raise Failure(f'no alert window came up, windows: {windows}')
    message = 'введено некорректное значение'
    if message not in (box.description or '') and find(box, lambda o: o.name == message) is None:
        raise Failure(f'the box does not say {message!r}')
    print(f'a11y: box: {role(box)} {box.name!r} description {box.description!r}, focus {button}')
    keys('Return')
    await_focus({'role': 'text', 'name': 'Кол строк', 'text': '0'}, 'back from the box to the count field')


def check_sort(form):
    keys('ctrl+a')
    type_text('5')
    named(form, 'push button', 'Действия').queryAction().doAction(0)
    await_state(lambda: find(form, lambda o: role(o) == 'push button' and o.name == 'Прямой обмен'
                             and o.getState().contains(pyatspi.STATE_SHOWING)), 'the actions did not show')
    named(form, 'push button', 'рандом').queryAction().doAction(0)

    def row():
        info = named(form, 'table', 'Массив').queryTable()
        return [(info.getAccessibleAt(0, c).name, info.getAccessibleAt(0, c).description)
                for c in range(info.nColumns)]

    def filled_row():
        heard = row()
        filled = [name for name, _ in heard] == [f'столбец {c} из 5' for c in range(1, 6)] and all(
            value.lstrip('-').isdigit() and -40 <= int(value) <= 59 for _, value in heard)
        return heard if filled else None

    try:
        heard = await_state(filled_row, 'the row was not filled')
    except Failure:
        raise Failure(f'the filled row reads {row()}')
    print(f'a11y: after filling: {heard}')
    named(form, 'push button', 'Прямой обмен').queryAction().doAction(0)
    await_state(lambda: named(form, 'text', 'Ход сортировки').queryText().characterCount > 0,
                'the log stayed empty after the sort')
    if windows and role(windows[-1]) == 'alert':
        raise Failure(f'a box came up while filling and sorting: {windows[-1].name!r}')
    return [int(value) for _, value in heard]


def direct_exchange_log(values):
    """The log a direct exchange writes: the array after every pass, an
    empty line and the notice, lines ended by carriage returns."""
    items = list(values)
    lines = []
    for i in range(len(items) - 1):
        k = min(range(i, len(items)), key=lambda j: (items[j], j))
        items[i], items[k] = items[k], items[i]
        lines.append(''.join(f' {v}' for v in items))
    return '\r'.join(lines + ['', 'Массив отсортирован.'])


def check_log(form, values):
    """The log: a read-only text named "Ход сортировки" that says what the
    sort wrote, with the settled part bold and the exchanged values
    underlined, reached by Ctrl+Tab and told as changed after the sort."""
    log = named(form, 'text', 'Ход сортировки')
    states = log.getState()
    if states.contains(pyatspi.STATE_EDITABLE) or not states.contains(pyatspi.STATE_MULTI_LINE):
        raise Failure(f'the log is not a read-only text of many lines: {states.getStates()}')
    expected = direct_exchange_log(values)
    text = log.queryText()
    if text.getText(0, -1) != expected or text.characterCount != len(expected):
        raise Failure(f'the log reads {text.getText(0, -1)!r}, not {expected!r}')
    if not any(event_source == log for event_source in changed_texts):
        raise Failure('no text-changed event came from the log after the sort')
    first_value = len(expected.split(' ')[1])  # the first pass's smallest value
    marked, start, end = text.getAttributeRun(1, False)
    plain, _, _ = text.getAttributeRun(first_value + 2, False)
    heard = ' '.join(sorted(marked))
    if 'weight' not in heard or 'underline' not in heard or start != 1 or end != 1 + first_value:
        raise Failure(f'the first exchanged value is not bold and underlined: {marked} {start}-{end}')
    if any('weight' in attribute for attribute in plain):
        raise Failure(f'the unsettled part is bold: {plain}')
    print(f'a11y: log: {text.characterCount} characters, first value {marked}')
    for _ in range(12):
        keys('ctrl+Tab')
        pump(0.2)
        last = focus_events[-1] if focus_events else None
        if isinstance(last, Focus) and last.name == 'Ход сортировки':
            break
    await_focus({'role': 'text', 'name': 'Ход сортировки'}, 'Ctrl+Tab into the log')


def main():
    with open(error_log, 'w') as errors:
        program = subprocess.Popen([binary], stderr=errors)
    try:
        app = application()
        form = check_start(app)
        check_moves(form)
        check_box(form)
        values = check_sort(form)
        check_log(form, values)
        pump(0.5)
    finally:
        program.terminate()
        program.wait(timeout=10)


try:
    main()
except Failure as failure:
    print(f'a11y: FAIL: {failure}', file=sys.stderr)
    sys.exit(1)
