#!/usr/bin/python3
"""Drives the real sortdemo on the AT-SPI bus as a screen reader meets it.

Reads the accessibility tree and listens for focus and window events with
pyatspi, while xdotool types as the pupil would. Run by run_a11y.sh inside its
own X server and D-Bus session. Usage: a11y_check.py SORTDEMO_BINARY ERROR_LOG
"""
import sys
import time

import pyatspi

from atspi import Failure, application, await_state, find, keys, lineage_faults, named, pump, role, run_checks, type_text

binary, error_log = sys.argv[1], sys.argv[2]


def text_of(obj):
    try:
        return obj.queryText().getText(0, -1)
    except NotImplementedError:
        return None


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
        text = self.text if self.text is None or len(self.text) <= 60 else self.text[:60] + '…'
        return (f'<{self.role} {self.name!r} description {self.description!r} text {text!r} '
                f'in {" / ".join(self.ancestors)}{" FAULTS " + "; ".join(self.faults) if self.faults else ""}>')


focus_events = []
windows = []
changed_texts = []  # (source, kind, position, length, length of the text carried)
carets = []  # (place in focus_events when it came, source, offset)


def on_event(event):
    try:
        if event.type.startswith('object:state-changed:focused'):
            if event.detail1 == 1:
                focus_events.append(Focus(event.source))
        elif event.type.startswith('window:activate'):
            windows.append(event.source)
        elif event.type.startswith('object:text-caret-moved'):
            carets.append((len(focus_events), event.source, event.detail1))
        elif event.type.startswith('object:text-changed'):
            kind = event.type.split(':')[-1]
            changed_texts.append((event.source, kind, event.detail1, event.detail2, len(event.any_data or '')))
    except Exception as error:  # an object gone before it could be read
        focus_events.append(f'unreadable: {error}')


pyatspi.Registry.registerEventListener(on_event, 'object:state-changed:focused', 'window:activate',
                                       'object:text-caret-moved', 'object:text-changed')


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


def cell_focus(column, columns, value):
    expected = {'role': 'text', 'name': f'столбец {column} из {columns}', 'text': value,
                'description': '' if value else 'пусто'}
    return expected


def in_row(focus):
    # A screen reader takes a caret move in a focused field, seen before the
    # field's focus, for a move inside the field it is on, and says nothing
    # of the new cell: the editor's caret must also be told after its focus.
    position = focus_events.index(focus)
    if not any(after > position and source == focus.source for after, source, _ in carets):
        raise Failure(f'the cell editor told no caret after its focus: {focus}')
    if focus.ancestors[:2] != ['filler:', 'table:Массив'] and focus.ancestors[:1] != ['table:Массив']:
        raise Failure(f'the cell editor is not inside the table "Массив": {focus}')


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
    # Left lets go of the selected text at its start, then leaves the cell;
    # Right at the end of the text leaves it the other way.
    keys('Left', 'Left')
    in_row(await_focus(cell_focus(1, 5, '54'), 'Left out of a cell'))
    keys('Right')
    in_row(await_focus(cell_focus(2, 5, '-7'), 'Right out of a cell'))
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
    if not any(source == log and kind == 'insert' for source, kind, *_ in changed_texts):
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
    focus_log()
    return log


def focus_log():
    for _ in range(12):
        keys('ctrl+Tab')
        pump(0.2)
        last = focus_events[-1] if focus_events else None
        if isinstance(last, Focus) and last.name == 'Ход сортировки':
            break
    await_focus({'role': 'text', 'name': 'Ход сортировки'}, 'Ctrl+Tab into the log')


def fill_and_sort(form, count):
    """Fills the row with `count` random values from the count field and
    "рандом", and sorts it by direct exchange; returns once the log has told
    of its new text."""
    field = named(form, 'text', 'Кол строк')
    field.queryComponent().grabFocus()
    await_focus({'role': 'text', 'name': 'Кол строк'}, 'count field')
    keys('ctrl+a')
    type_text(str(count))
    table = named(form, 'table', 'Массив')
    named(form, 'push button', 'рандом').queryAction().doAction(0)
    await_state(lambda: table.queryTable().nColumns == count, f'the row did not get {count} cells')
    told = len(changed_texts)
    named(form, 'push button', 'Прямой обмен').queryAction().doAction(0)
    log = named(form, 'text', 'Ход сортировки')
    await_state(lambda: any(source == log and kind == 'insert' for source, kind, *_ in changed_texts[told:]),
                f'the log told no new text after sorting {count} values')
    return log


def walk(text, boundary, forwards):
    """The ranges a screen reader meets walking the text: forwards from the
    start (at 0, then after each range's start) or backwards from the end
    (before the end, then before each range's start), in the text's order."""
    size = text.characterCount
    ranges = []
    if forwards:
        piece, start, end = text.getTextAtOffset(0, boundary)
    else:
        piece, start, end = text.getTextBeforeOffset(size, boundary)
    while start < end and len(ranges) <= size:
        ranges.append((start, end, piece))
        if forwards:
            piece, start, end = text.getTextAfterOffset(start, boundary)
        else:
            piece, start, end = text.getTextBeforeOffset(start, boundary)
    if not forwards:
        ranges.reverse()
    return ranges


def check_walks(log, what):
    """By line and by word, forwards and backwards, the log is met whole,
    every character once, and the walks end. Returns the rows."""
    text = log.queryText()
    whole = text.getText(0, -1)
    rows = None
    for boundary, name in ((pyatspi.TEXT_BOUNDARY_LINE_START, 'line'), (pyatspi.TEXT_BOUNDARY_WORD_START, 'word')):
        forwards = walk(text, boundary, True)
        backwards = walk(text, boundary, False)
        if forwards != backwards:
            raise Failure(f'{what}: by {name}, forwards and backwards differ: {forwards[:4]} against {backwards[:4]}')
        at = 0
        for start, end, piece in forwards:
            if start != at or piece != whole[start:end]:
                raise Failure(f'{what}: by {name}, {start}-{end} {piece!r} after {at}')
            at = end
        if at != len(whole):
            raise Failure(f'{what}: by {name}, the walk ends at {at} of {len(whole)}')
        if name == 'line':
            rows = forwards
    print(f'a11y: {what}: {len(rows)} rows, {len(whole.split(chr(13)))} lines, walked by line and word both ways')
    return rows


def check_caret(log, rows):
    """In the log the caret moves with Down, Page Down and Ctrl+End, and
    each move is told with the new offset."""
    text = log.queryText()

    def moved_to(offset, what):
        await_state(lambda: text.caretOffset == offset, f'{what}: the caret is at {text.caretOffset}, not {offset}')
        await_state(lambda: any(source == log and at == offset for _, source, at in carets),
                    f'{what}: no caret-moved event told {offset}')
        print(f'a11y: {what}: caret at {offset}, told')

    starts = [start for start, _, _ in rows]
    if text.caretOffset != 0:
        raise Failure(f'a new log has its caret at {text.caretOffset}')
    keys('Down')
    moved_to(starts[1], 'Down')
    keys('Next')
    await_state(lambda: text.caretOffset > starts[1], 'Page Down did not move the caret')
    if text.caretOffset not in starts:
        raise Failure(f'Page Down left the caret at {text.caretOffset}, not at a row start')
    moved_to(text.caretOffset, 'Page Down')
    keys('ctrl+End')
    moved_to(text.characterCount, 'Ctrl+End')
    line, _, _ = text.getTextAtOffset(text.characterCount, pyatspi.TEXT_BOUNDARY_LINE_START)
    if line != 'Массив отсортирован.':
        raise Failure(f'the line at the end reads {line!r}')


def check_text_events(log):
    """Every text-changed event from the log says the length of the text it
    carries, and a new log removes the text the last one inserted."""
    told = [(kind, position, length, carried) for source, kind, position, length, carried in changed_texts
            if source == log]
    for kind, position, length, carried in told:
        if length != carried or position != 0:
            raise Failure(f'a {kind} event at {position} says {length} characters and carries {carried}')
    inserted = [length for kind, _, length, _ in told if kind == 'insert']
    removed = [length for kind, _, length, _ in told if kind == 'delete']
    if len(inserted) < 2 or removed[-len(inserted) + 1:] != inserted[:-1]:
        raise Failure(f'the logs inserted {inserted} and removed {removed}')
    print(f'a11y: text events: inserted {inserted}, removed {removed}')


def check_whole_log(log):
    """The whole log of 5000 values is asked for at once: the answer is its
    first lines, a million characters at the most, cut at a line's end."""
    text = log.queryText()
    size = text.characterCount
    asked = time.monotonic()
    whole = text.getText(0, -1)
    answered_ms = (time.monotonic() - asked) * 1000
    if size < 50_000_000 or not 0 < len(whole) <= 1024 * 1024 or not whole.endswith('\r'):
        raise Failure(f'the whole log of {size} characters came as {len(whole)} ending {whole[-20:]!r}')
    print(f'a11y: the whole log of {size} characters came as its first {len(whole)} in {answered_ms:.0f} ms')


def checks(_program):
    app = application()
    form = check_start(app)
    check_moves(form)
    check_box(form)
    values = check_sort(form)
    log = check_log(form, values)
    check_walks(log, '5 values')
    log = fill_and_sort(form, 40)
    focus_log()
    check_caret(log, check_walks(log, '40 values'))
    check_text_events(log)
    check_whole_log(fill_and_sort(form, 5000))
    pump(0.5)


run_checks('a11y', binary, error_log, checks, 'every check heard as expected')
