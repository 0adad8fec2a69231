"""What the step window's end-to-end and accessibility checks share besides
what every check on the AT-SPI bus does (atspi.py): its window, the mouse by
xdotool, its labels and row, a wide random row with its overview, and the
two methods as a pupil should answer them."""
import re
import subprocess

import pyatspi

from atspi import Failure, await_state, find, keys, named, pump, role, type_text


# How the questions of the two methods end: the keys, then the mouse.
CHOOSE_CELL = 'Выберите его стрелками и нажмите Enter, или щёлкните.'
CHOOSE_GAP = 'Выберите место в упорядоченной части стрелками и нажмите Enter, или щёлкните.'


def window(app, title):
    return await_state(lambda: find(app, lambda o: role(o) in ('frame', 'filler', 'window') and o.name == title),
                       f'no window {title!r}')


def centre(obj):
    extents = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def click(obj, dx=0):
    """Clicks an object where it is drawn, `dx` pixels right of its centre."""
    x, y = centre(obj)
    subprocess.run(['xdotool', 'mousemove', '--sync', str(x + dx), str(y), 'click', '1'], check=True)


def await_placed(obj, what):
    """Waits until an object stands still on the screen: under load the
    window manager may frame and move the window after the program is on
    the bus, and a click where it stood before lands elsewhere."""
    last = [None]

    def still():
        pump(0.3)
        extents = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        now = (extents.x, extents.y, extents.width, extents.height)
        placed = now == last[0] and obj.getState().contains(pyatspi.STATE_SHOWING)
        last[0] = now
        return placed
    await_state(still, what)


def click_to_focus(obj, what):
    """Clicks an object until it has the focus: a click that comes before
    the window manager has put the window where AT-SPI says it is finds
    nothing there."""
    def focused():
        if obj.getState().contains(pyatspi.STATE_FOCUSED):
            return True
        click(obj)
        return False
    await_state(focused, what)


def width(obj):
    return obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width


def text_of(obj):
    return obj.queryText().getText(0, -1)


def label(root, test):
    """The label whose text passes the test, e.g. the question of the step."""
    # Beside the row: its children are made anew as it tells each change, and
    # one gone while the walk reads it would fail the look.
    found = find_beside_tables(root, lambda o: role(o) == 'label' and test(o.name or ''))
    if found is None:
        raise Failure('no such label')
    return found.name


def prompt(root):
    return label(root, lambda t: t.startswith(('Проход ', 'Шаг ')) or t == 'Массив отсортирован.')


def score(root):
    return label(root, lambda t: t.startswith('Верно с первой попытки:'))


def cells(table):
    info = table.queryTable()
    return [info.getAccessibleAt(0, c) for c in range(info.nColumns)]


def row_cells(row):
    """The cells of the step window's row, a list of its cells and then its
    gaps; a cell is named by its value and place ("5, место 1 из 6")."""
    return [c for c in row if role(c) == 'list item' and ', место ' in (c.name or '')]


def fill_row(app, values):
    """The row typed in the main window as a pupil does: the count, "В ручную",
    the cells one by one, then "Действия"; returns the form."""
    form = named(app, 'filler', 'Form1')
    count = named(form, 'text', 'Кол строк')
    await_placed(count, 'the window did not stand still')
    click_to_focus(count, 'the count field did not take the focus')
    type_text(str(len(values)))
    await_state(lambda: text_of(count) == str(len(values)), f'the count field did not get {len(values)}')
    click(named(form, 'push button', 'В ручную'))
    row = named(form, 'table', 'Массив')
    await_state(lambda: len(cells(row)) == len(values),
                f'the row did not get its cells (the count field holds {text_of(count)!r})')
    click(cells(row)[0])
    for value in values:
        type_text(str(value))
        keys('Tab')
    click(named(form, 'push button', 'Действия'))
    await_state(lambda: find(form, lambda o: role(o) == 'push button' and o.name == 'По шагам'
                             and o.getState().contains(pyatspi.STATE_SHOWING)), 'the actions did not show')
    return form


def direct_exchange_answers(values):
    """Each pass's slot (from 1) of the smallest value of the rest, the first
    of equal ones, with the row after the pass."""
    items = list(values)
    answers = []
    for i in range(len(items) - 1):
        k = min(range(i, len(items)), key=lambda j: (items[j], j))
        answers.append(k + 1)
        items[i], items[k] = items[k], items[i]
    return answers, items


def binary_insertion_gaps(values):
    """Each step's gap: the number of sorted values not greater than the one
    it places."""
    items = list(values)
    gaps = []
    for i in range(1, len(items)):
        x = items[i]
        gap = sum(1 for v in items[:i] if v <= x)
        gaps.append(gap)
        items[gap + 1:i + 1] = items[gap:i]
        items[gap] = x
    return gaps, items


def log_lines(lines):
    """A log as the program keeps it: lines ended by carriage returns, then
    the empty line and the notice."""
    return '\r'.join([' ' + ' '.join(str(v) for v in line) for line in lines] + ['', 'Массив отсортирован.'])


def find_beside_tables(root, predicate):
    """find() that does not walk into tables or lists: a row of thousands of
    cells would take minutes on the bus."""
    return find(root, predicate, lambda obj: role(obj) not in ('table', 'list'))


def named_beside_tables(root, role_name, name):
    found = find_beside_tables(root, lambda o: role(o) == role_name and o.name == name)
    if found is None:
        raise Failure(f'no {role_name} named {name!r}')
    return found


def press(root, name):
    named_beside_tables(root, 'push button', name).queryAction().doAction(0)


def random_row(app, form, count, title):
    """A random row of `count` values made by the count field and "рандом",
    opened in the step window by "По шагам"; returns the step window once its
    row has that many columns. The form's actions must be shown."""
    field = named_beside_tables(form, 'text', 'Кол строк')
    field.queryEditableText().setTextContents(str(count))
    press(form, 'рандом')
    row = named_beside_tables(form, 'table', 'Массив')
    await_state(lambda: row.queryTable().nColumns == count, f'the row did not get {count} cells')
    press(form, 'По шагам')
    steps = await_state(lambda: next((w for w in app if w is not None and w.name == title), None),
                        f'no window {title!r}')
    await_state(lambda: shown_places(overview(steps))[2] == count, f'the step window did not get {count} values')
    return steps


def overview(steps):
    """The overview of the row, once it is shown."""
    return await_state(lambda: find_beside_tables(steps, lambda o: role(o) == 'slider' and o.name == 'Обзор ряда'
                                                  and o.getState().contains(pyatspi.STATE_SHOWING)),
                       'no overview of the row is shown')


def shown_places(strip):
    """The first and last place in view and the count, as the overview's
    description tells them ("Видны места 121–160 из 5000.")."""
    found = re.match(r'Видны места (\d+)–(\d+) из (\d+)\.', strip.description or '')
    if found is None:
        raise Failure(f'the overview is described as {strip.description!r}')
    return tuple(int(group) for group in found.groups())
