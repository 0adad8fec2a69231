"""What the step window's end-to-end and accessibility checks share besides
what every check on the AT-SPI bus does (atspi.py): its window, the mouse by
xdotool, its labels and row, and the two methods as a pupil should answer
them."""
import subprocess

import pyatspi

from atspi import Failure, await_state, find, keys, named, role, type_text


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


def width(obj):
    return obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width


def text_of(obj):
    return obj.queryText().getText(0, -1)


def label(root, test):
    """The label whose text passes the test, e.g. the question of the step."""
    found = find(root, lambda o: role(o) == 'label' and test(o.name or ''))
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
    click(named(form, 'text', 'Кол строк'))
    type_text(str(len(values)))
    click(named(form, 'push button', 'В ручную'))
    row = named(form, 'table', 'Массив')
    await_state(lambda: len(cells(row)) == len(values), 'the row did not get its cells')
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
