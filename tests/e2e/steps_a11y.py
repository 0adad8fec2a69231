#!/usr/bin/python3
"""Listens to the real step window as a screen reader does: the row heard as
a table, the question as the description of the focused choice, a verdict
told by a description-changed event after an answer, and a gap of binary
insertion heard by its neighbours; at the comparisons level the compared
cell heard with the question, and a wrong answer's verdict. Run by run_a11y.sh inside its own X
server and D-Bus session. Usage: steps_a11y.py SORTDEMO_BINARY ERROR_LOG
"""
import sys
import time

import pyatspi

from atspi import Failure, application, keys, lineage_faults, named, pump, role, run_checks
from steps_common import cells, fill_row, window

binary, error_log = sys.argv[1], sys.argv[2]
ROW = [5, 2, 8, 2, 9, 1]


class Heard:
    """What an event said, read at once: a choice's name and description
    change with every step."""

    def __init__(self, kind, obj):
        self.kind = kind
        self.source = obj
        self.role = role(obj)
        self.name = obj.name
        self.description = obj.description

    def __repr__(self):
        return f'<{self.kind} {self.role} {self.name!r}: {self.description!r}>'


heard = []


def on_event(event):
    try:
        if event.type.startswith('object:state-changed:focused') and event.detail1 == 1:
            heard.append(Heard('focus', event.source))
        elif event.type.startswith('object:property-change:accessible-description'):
            heard.append(Heard('description', event.source))
    except Exception as error:  # an object gone before it could be read
        heard.append(f'unreadable: {error}')


pyatspi.Registry.registerEventListener(on_event, 'object:state-changed:focused',
                                       'object:property-change:accessible-description')


heard_up_to = 0  # the events before this one have been looked at


def await_heard(kind, what, timeout=10, **expected):
    """Waits until an event of `kind` after the last one matched says what
    `expected` holds (attributes, or a callable to test one)."""
    global heard_up_to
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump(0.1)
        for at in range(heard_up_to, len(heard)):
            item = heard[at]
            if not isinstance(item, Heard) or item.kind != kind:
                continue
            if all(test(getattr(item, k)) if callable(test) else getattr(item, k) == test
                   for k, test in expected.items()):
                heard_up_to = at + 1
                print(f'steps-a11y: {what}: {item}')
                return item
    raise Failure(f'{what}: expected a {kind} event with {expected}, heard {heard[heard_up_to:][-8:]}')


def check(item, what):
    faults = lineage_faults(item.source)
    if faults:
        raise Failure(f'{what}: {"; ".join(faults)}')


def checks(_program):
    app = application()
    form = fill_row(app, ROW)
    named(form, 'push button', 'По шагам').queryAction().doAction(0)
    steps = window(app, 'Пошаговая сортировка')

    table = named(steps, 'table', 'Массив')
    info = table.queryTable()
    heard_row = [(c.name, c.description) for c in cells(table)]
    if (info.nRows, info.nColumns) != (1, 6) or heard_row[1] != ('столбец 2 из 6', '2'):
        raise Failure(f'the row reads {info.nRows} x {info.nColumns}: {heard_row}')

    pass1 = 'Проход 1 из 5: какое значение встанет на место 1? Щёлкните его.'
    check(await_heard('focus', 'the prompt on the first cell', role='table cell', name='столбец 1 из 6',
                      description=f'5. {pass1}'), 'the first cell')
    keys('Return')
    await_heard('description', 'a verdict', name='столбец 1 из 6',
                description=f'5. Нет: на место 1 встаёт наименьшее из значений с 1-го по 6-е. {pass1}')
    keys('End')
    await_heard('focus', 'the last cell', name='столбец 6 из 6', description=lambda d: d.startswith('1. '))
    keys('Return')
    await_heard('description', 'a right answer', name='столбец 2 из 6',
                description='2. Верно. Проход 2 из 5: какое значение встанет на место 2? Щёлкните его.')

    # Binary insertion: the gaps of the sorted part, heard by their
    # neighbours.
    keys('shift+Tab', 'shift+Tab', 'Right', 'space', 'Tab', 'Tab')
    step1 = 'Шаг 1 из 5: куда встанет значение 2? Щёлкните место в упорядоченной части.'
    check(await_heard('focus', 'a gap', name='после 5', description=step1), 'the gap')
    keys('Home')
    await_heard('focus', 'the gap before the first value', name='перед 5', description=step1)
    keys('Return')
    step2 = 'Шаг 2 из 5: куда встанет значение 8? Щёлкните место в упорядоченной части.'
    await_heard('description', 'a right gap', name='после 5', description=f'Верно. {step2}')
    keys('Left')
    check(await_heard('focus', 'a gap between two values', name='между 2 и 5', description=f'Верно. {step2}'),
          'the gap between')
    keys('Return')
    await_heard('description', 'a gap too far left', name='между 2 и 5',
                description=f'Нет: справа от этого места есть значение не больше 8. {step2}')
    log = named(steps, 'text', 'Ход сортировки').queryText()
    if log.getText(0, -1) != ' 2 5 8 2 9 1\r':
        raise Failure(f'the step log reads {log.getText(0, -1)!r}')

    # By comparisons: the compared cell takes the focus with the question,
    # and a wrong "Да" is heard with the rule it follows.
    keys('shift+Tab', 'Right', 'space', 'Tab')
    question = 'Шаг 1 из 5. 2 меньше 5 (место 1)?'
    check(await_heard('focus', 'the compared cell', name='столбец 1 из 6', description=f'5. {question}'),
          'the compared cell')
    keys('y')
    step2 = 'Шаг 2 из 5. 8 меньше 5 (место 2)?'
    await_heard('focus', 'the next comparison', name='столбец 2 из 6', description=f'5. Верно. {step2}')
    keys('y')
    await_heard('description', 'a wrong comparison', name='столбец 2 из 6',
                description=f'5. Нет: 8 больше 5. {step2}')
    pump(0.3)


run_checks('steps-a11y', binary, error_log, checks, 'the row, a gap, the prompt and the verdicts heard')
