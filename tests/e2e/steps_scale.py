#!/usr/bin/python3
"""Opens the step window of the real program drawn twice as large
(`--scale 2`) on a 1920x1080 screen, as a classroom projector shows it:
the window stays within the screen and a row of twelve values shows whole.
Driven by the accessibility actions and keys rather than clicks, as
positions on the bus are not scaled. Keeps a screenshot. Run by
run_a11y.sh inside its own X server and D-Bus session.
Usage: steps_scale.py SORTDEMO_BINARY OUTPUT_DIR ERROR_LOG
"""
import os
import subprocess
import sys

import pyatspi

from atspi import Failure, application, await_state, find, named, role, run_checks, type_text
from steps_common import cells, row_cells, window

binary, out, error_log = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(out, exist_ok=True)
SCREEN = (1920, 1080)
TITLE = 'Пошаговая сортировка'


def press(root, name):
    named(root, 'push button', name).queryAction().doAction(0)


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


def checks(_program):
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

    def inside():
        shown = geometry()
        return shown is not None and shown[1] >= 0 and shown[2] >= 0 and shown[1] + shown[3] <= SCREEN[0] \
            and shown[2] + shown[4] <= SCREEN[1]

    await_state(inside, f'the step window at {geometry()} is not within {SCREEN}')
    table = named(steps, 'list', 'Массив')
    box = table.queryComponent().getExtents(0)
    for cell in row_cells(table):
        c = cell.queryComponent().getExtents(0)
        if c.width <= 0 or c.x < box.x or c.x + c.width > box.x + box.width:
            raise Failure(f'a cell at {(c.x, c.width)} is outside the row at {(box.x, box.width)}')
    subprocess.run(['import', '-window', geometry()[0], f'{out}/steps-scale2.png'], check=True)
    print(f'steps-scale: steps-scale2.png kept, the window at {geometry()[1:]}')


run_checks('steps-scale', binary, error_log, checks, 'the step window fits the screen at scale 2', ['--scale', '2'])
