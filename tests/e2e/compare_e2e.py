#!/usr/bin/python3
"""The comparison of the methods in the real program, as a pupil and a
screen reader meet it: a row of six values typed in the main window,
"Сравнение методов", estimates typed and measured, the cost against n for
reversed data measured to its end, and its table walked cell by cell with
the headings, each object that tells of a change asked where it stands as a
screen reader asks; screenshots of the chart and the table are kept. Run by run_a11y.sh inside
its own X server and D-Bus session.
Usage: compare_e2e.py SORTDEMO_BINARY OUTPUT_DIR ERROR_LOG
"""
import os
import sys

import pyatspi

from atspi import Failure, application, await_state, find, keep_screenshot, keys, label_starting, named, pump, role, run_checks, type_text
from steps_common import click, fill_row, text_of, window

binary, out, error_log = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(out, exist_ok=True)
ROW = [5, 2, 8, 2, 9, 1]
TITLE = 'Сравнение методов'
# The program's process, whose waits tell when its drawing has settled.
program_pid = None
POINTS = 101


def ask_place(event):
    """Asks where each object that tells of a change stands, as Orca does:
    Qt's table warned on the error stream for the widgets inside it."""
    try:
        event.source.getIndexInParent()
    except Exception:  # gone before it could be asked
        pass


pyatspi.Registry.registerEventListener(ask_place, 'object:state-changed', 'object:children-changed')


def shot(name):
    keep_screenshot(TITLE, f'{out}/{name}.png', name, program_pid)
    print(f'compare: {name}.png kept')


def estimate(compare, field, value):
    click(named(compare, 'text', field))
    type_text(value)
    await_state(lambda: text_of(named(compare, 'text', field)) == value, f'{field} did not take {value}')


def predict_and_measure(compare):
    estimate(compare, 'Прямой обмен: сравнений', '15')
    estimate(compare, 'Двоичное включение: сдвигов', '10')
    click(named(compare, 'push button', 'Измерить'))
    expected = 'Прямой обмен. Сравнений: 15, обменов: 5.\nДвоичное включение. Сравнений: 9, сдвигов: 8.'
    await_state(lambda: label_starting(compare, 'Прямой обмен. ') == expected,
                f'the counts read {label_starting(compare, "Прямой обмен. ")!r}')
    verdict = label_starting(compare, 'Прямой обмен, сравнения: ')
    if verdict.split('\n')[-1] != 'Двоичное включение, сдвиги: Прогноз 10 — больше на 2 (25 %)':
        raise Failure(f'the verdict reads {verdict!r}')


def choose_reversed(compare):
    shape = find(compare, lambda o: role(o) == 'combo box')
    if shape is None:
        raise Failure('no shape to choose')
    click(shape)
    reversed_item = await_state(lambda: find(pyatspi.Registry.getDesktop(0), lambda o: role(o) in ('list item', 'menu item')
                                             and o.name == 'обратный'
                                             and o.getState().contains(pyatspi.STATE_SHOWING)),
                                'the shapes did not drop down')
    click(reversed_item)
    await_state(lambda: shape.name == 'обратный', f'the shape is {shape.name!r}')


def await_sweep(compare):
    progress = find(compare, lambda o: role(o) == 'progress bar')
    await_state(lambda: progress.queryValue().currentValue == POINTS, 'the sweep did not end', timeout=120)


def walk_table(compare):
    click(named(compare, 'page tab', 'Таблица'))
    table = named(compare, 'table', 'Таблица стоимости методов')
    await_state(lambda: table.getState().contains(pyatspi.STATE_SHOWING), 'the table did not show')
    info = table.queryTable()
    await_state(lambda: info.nRows == POINTS, f'the table has {info.nRows} rows')
    if info.nColumns != 5:
        raise Failure(f'the table has {info.nColumns} columns')
    headings = [info.getColumnHeader(c).name for c in range(info.nColumns)]
    if headings != ['n', 'Прямой обмен: сравнений', 'Прямой обмен: обменов', 'Двоичное включение: сравнений',
                    'Двоичное включение: сдвигов']:
        raise Failure(f'the headings read {headings}')
    last = [info.getAccessibleAt(POINTS - 1, c).name for c in range(info.nColumns)]
    # Reversed 5000: every pair compared by direct exchange, every pair moved
    # by binary insertion.
    if last[:3] != ['5000', '12497500', '4999'] or last[4] != '12497500':
        raise Failure(f'the last row reads {last}')


def checks(program):
    global program_pid
    program_pid = program.pid
    app = application()
    form = fill_row(app, ROW)
    click(named(form, 'push button', TITLE))
    compare = window(app, TITLE)
    predict_and_measure(compare)
    choose_reversed(compare)
    await_sweep(compare)
    shot('compare-chart')
    walk_table(compare)
    shot('compare-table')
    if text_of(named(form, 'text', 'Ход сортировки')):
        raise Failure('the main log is not empty')
    keys('Escape')
    pump(0.3)


run_checks('compare', binary, error_log, checks, 'estimates measured, the sweep walked as a table, screenshots kept')
