#!/usr/bin/python3
"""Listens to the real step window as a screen reader does: the row heard as
a list of values, the question as the description of the focused choice,
every answer told by a focus on the choice made anew, the verdict on the
choice answered only, a gap of binary insertion heard by its neighbours,
the end told by the row; at the comparisons level the compared cell heard
with the question, and a wrong answer's verdict. Every text an event
carries must be a string: a screen reader speaks nothing else. Run by
run_a11y.sh inside its own X server and D-Bus session.
Usage: steps_a11y.py SORTDEMO_BINARY ERROR_LOG
"""
import sys
import time

import pyatspi

from atspi import Failure, application, keys, lineage_faults, named, pump, role, run_checks
from steps_common import CHOOSE_CELL, CHOOSE_GAP, fill_row, row_cells, window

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
# Texts of the row that are not strings. Qt 6.4 sends an object's path in
# place of the new name or description of any name or description changed,
# which Orca refuses to speak: the row tells by focus instead. Qt's own
# widgets send such events too, on changes the program does not ask for.
not_text = []


def in_step_row(obj):
    while obj is not None:
        if obj.name == 'Массив' and role(obj) == 'list':
            return True
        obj = obj.parent
    return False
TEXT_EVENTS = ('object:property-change:accessible-description', 'object:property-change:accessible-name',
               'object:announcement')


def on_event(event):
    try:
        if event.type.startswith(TEXT_EVENTS) and not isinstance(event.any_data, str) \
                and in_step_row(event.source):
            not_text.append(f'{event.type} of {role(event.source)} {event.source.name!r} carried {event.any_data!r}')
        if event.type.startswith('object:state-changed:focused') and event.detail1 == 1:
            item = Heard('focus', event.source)
            if not isinstance(item.description, str):
                not_text.append(f'a focused {item.role} described by {item.description!r}')
            heard.append(item)
        elif event.type.startswith('object:property-change:accessible-description'):
            heard.append(Heard('description', event.source))
    except Exception as error:  # an object gone before it could be read
        heard.append(f'unreadable: {error}')


pyatspi.Registry.registerEventListener(on_event, 'object:state-changed:focused', *TEXT_EVENTS)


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

    row = named(steps, 'list', 'Массив')
    heard_row = [(c.name, c.description) for c in row_cells(row)]
    if [name for name, _ in heard_row] != [f'{v}, место {i} из 6' for i, v in enumerate(ROW, start=1)] \
            or heard_row[1][1] != '':
        raise Failure(f'the row reads {heard_row}')

    pass1 = f'Проход 1 из 5: какое значение встанет на место 1? {CHOOSE_CELL}'
    check(await_heard('focus', 'the prompt on the first cell', role='list item', name='5, место 1 из 6',
                      description=pass1), 'the first cell')
    keys('Return')
    await_heard('focus', 'a verdict', name='5, место 1 из 6',
                description=f'Нет: на место 1 встаёт наименьшее из значений с 1-го по 6-е. {pass1}')
    keys('End')
    # The verdict stays with the cell answered.
    await_heard('focus', 'the last cell', name='1, место 6 из 6', description=pass1)
    keys('Return')
    await_heard('focus', 'a right answer', name='2, место 2 из 6',
                description=f'Верно. Обмен: 5 и 1. Проход 2 из 5: какое значение встанет на место 2? '
                            f'{CHOOSE_CELL}')

    # Binary insertion: the gaps of the sorted part, heard by their
    # neighbours.
    keys('shift+Tab', 'shift+Tab', 'Right', 'space', 'Tab', 'Tab')
    step1 = f'Шаг 1 из 5: куда встанет значение 2? {CHOOSE_GAP}'
    check(await_heard('focus', 'a gap', name='после 5', description=step1), 'the gap')
    keys('Home')
    await_heard('focus', 'the gap before the first value', name='перед 5', description=step1)
    keys('Return')
    step2 = f'Шаг 2 из 5: куда встанет значение 8? {CHOOSE_GAP}'
    await_heard('focus', 'a right gap', name='после 5',
                description=f'Верно. 2 встаёт на место 1, 5 сдвигается. Сравнивались: 5. {step2}')
    keys('Left')
    check(await_heard('focus', 'a gap between two values', name='между 2 и 5', description=step2),
          'the gap between')
    keys('Return')
    await_heard('focus', 'a gap too far left', name='между 2 и 5',
                description=f'Нет: справа от этого места есть значение не больше 8. {step2}')
    log = named(steps, 'text', 'Ход сортировки').queryText()
    if log.getText(0, -1) != ' 2 5 8 2 9 1\r':
        raise Failure(f'the step log reads {log.getText(0, -1)!r}')

    # By comparisons: the compared cell takes the focus with the question,
    # and a wrong "Да" is heard with the rule it follows.
    keys('shift+Tab', 'Right', 'space', 'Tab')
    question = 'Шаг 1 из 5. 2 меньше 5 (место 1)?'
    check(await_heard('focus', 'the compared cell', name='5, место 1 из 6', description=question),
          'the compared cell')
    keys('y')
    step2 = 'Шаг 2 из 5. 8 меньше 5 (место 2)?'
    await_heard('focus', 'the next comparison', name='5, место 2 из 6',
                description=lambda d: d.startswith('Верно.') and d.endswith(step2))
    keys('y')
    await_heard('focus', 'a wrong comparison', name='5, место 2 из 6', description=f'Нет: 8 больше 5. {step2}')
    pump(0.3)
    if not_text:
        raise Failure(f'texts that are not strings: {not_text[:5]}')


run_checks('steps-a11y', binary, error_log, checks, 'the row, a gap, the prompt and the verdicts heard')
