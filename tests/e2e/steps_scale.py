#!/usr/bin/python3
"""Opens the step window of the real program drawn twice as large
(`--scale 2`) on a 1920x1080 screen, as a classroom projector shows it:
the window stays within the screen and a row of twelve values shows whole;
rows of 30, 300 and 5000 values get the overview, which scrolls the row to
the place asked of it. Driven by the accessibility actions and keys rather
than clicks, as positions on the bus are not scaled. Keeps screenshots. Run
by run_a11y.sh inside its own X server and D-Bus session.
Usage: steps_scale.py SORTDEMO_BINARY OUTPUT_DIR ERROR_LOG
"""
import os
import subprocess
import sys

import pyatspi

from atspi import Failure, application, await_state, find, keep_screenshot, named, role, run_checks, type_text
from steps_common import cells, overview, press, random_row, row_cells, shown_places, window

binary, out, error_log = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(out, exist_ok=True)
SCREEN = (1920, 1080)
TITLE = 'Пошаговая сортировка'


def geometry():
    """The step window's place and size on the X server, in its pixels."""
    found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', f'^{TITLE}$'], capture_output=True,
                           text=True).stdout.split()
    if not found:
        return None
    shell = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', found[0]], capture_output=True,
                           text=True).stdout
    values = dict(line.split('=') for line in shell.split())
    return found[0], int(values['X']), int(values['Y']), int(values['WIDTH']), int(values['HEIGHT'])


def wide_rows(app, form, program):
    """Each wide row: its overview shown, the window still within the
    screen, and the row scrolled to the middle by the overview's value."""
    for count in (30, 300, 5000):
        steps = random_row(app, form, count, TITLE)
        strip = overview(steps)
        await_state(inside, f'{count} values: the step window at {geometry()} is not within {SCREEN}')
        first, last, total = shown_places(strip)
        if (first, total) != (1, count) or last >= count:
            raise Failure(f'{count} values: the overview tells {strip.description!r} at the start')
        middle = count // 2
        strip.queryValue().currentValue = middle
        await_state(lambda: shown_places(strip)[0] == middle,
                    f'{count} values: the overview asked for place {middle} tells {strip.description!r}')
        keep_screenshot(TITLE, f'{out}/steps-scale2-{count}.png', f'{count} values', program.pid)
        print(f'steps-scale: steps-scale2-{count}.png kept, {strip.description}')


def inside():
    shown = geometry()
    return shown is not None and shown[1] >= 0 and shown[2] >= 0 and shown[1] + shown[3] <= SCREEN[0] \
        and shown[2] + shown[4] <= SCREEN[1]


def checks(program):
    app = application()
    form = named(app, 'filler', 'Form1')
    named(form, 'text', 'Кол строк').queryComponent().grabFocus()
    type_text('12')
    press(form, 'рандом')
    row = named(form, 'table', 'Массив')
    await_state(lambda: len(cells(row)) == 12, 'the row did not get its cells')
    press(form, 'Действия')
    await_state(lambda: find(form, lambda o: role(o) == 'push button' and o.name == 'По шагам'
                             and o.getState().contains(pyatspi.STATE_SHOWING)), 'the actions did not show')
    press(form, 'По шагам')
    steps = window(app, TITLE)
    await_state(inside, f'the step window at {geometry()} is not within {SCREEN}')
    table = named(steps, 'list', 'Массив')
    box = table.queryComponent().getExtents(0)
    for cell in row_cells(table):
        c = cell.queryComponent().getExtents(0)
        if c.width <= 0 or c.x < box.x or c.x + c.width > box.x + box.width:
            raise Failure(f'a cell at {(c.x, c.width)} is outside the row at {(box.x, box.width)}')
    if find(steps, lambda o: role(o) == 'slider' and o.getState().contains(pyatspi.STATE_SHOWING)):
        raise Failure('twelve values that show whole get an overview')
    subprocess.run(['import', '-window', geometry()[0], f'{out}/steps-scale2.png'], check=True)
    print(f'steps-scale: steps-scale2.png kept, the window at {geometry()[1:]}')
    wide_rows(app, form, program)


run_checks('steps-scale', binary, error_log, checks,
           'the step window fits the screen at scale 2, wide rows with their overview', ['--scale', '2'])
