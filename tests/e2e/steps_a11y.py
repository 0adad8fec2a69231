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
import subprocess
import sys
import time

import pyatspi

from atspi import Failure, application, await_state, find, keys, lineage_faults, named, pump, role, run_checks, type_text
from steps_common import CHOOSE_CELL, CHOOSE_GAP, click, fill_row, row_cells, window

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
# Texts that are not strings. Qt 6.4 sends an object's path in place of the
# new name or description of any name or description changed, which Orca
# refuses to speak: the step row tells by focus instead, the main window's
# row opens a new editor, its log and cost keep their note in the tool tip.
# Qt's own widgets send such names too, on changes Orca does not speak: a
# label's new text, a new editor named before it is shown.
not_text = []
# The objects that have had the focus, by their hash, as Orca keeps them.
focused_once = set()


def within(obj, role_name, name):
    while obj is not None:
        if obj.name == name and role(obj) == role_name:
            return True
        obj = obj.parent
    return False


def text_fault(event):
    """Whether a text event that carries no string is one Orca would try to
    speak: anything in the step row, a description in the main window, the
    new name of an object that has had the focus."""
    if event.type.startswith('object:announcement') or within(event.source, 'list', 'Массив'):
        return True
    if not within(event.source, 'filler', 'Form1'):
        return False
    return 'description' in event.type or hash(event.source) in focused_once


TEXT_EVENTS = ('object:property-change:accessible-description', 'object:property-change:accessible-name',
               'object:announcement')


def on_event(event):
    try:
        if event.type.startswith(TEXT_EVENTS) and not isinstance(event.any_data, str) and text_fault(event):
            not_text.append(f'{event.type} of {role(event.source)} {event.source.name!r} carried {event.any_data!r}')
        if event.type.startswith('object:state-changed:focused') and event.detail1 == 1:
            focused_once.add(hash(event.source))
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


def strings_only(what):
    pump(0.3)
    if not_text:
        raise Failure(f'{what}: texts that are not strings: {not_text[:5]}')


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

    # The main window: a sort, a cell changed after it (the log and its cost
    # out of date), and the row grown while a cell is edited.
    named(form, 'push button', 'Прямой обмен').queryAction().doAction(0)
    cost = await_state(lambda: find(form, lambda o: role(o) == 'label' and (o.name or '').startswith('Сравнений:')),
                       'the sort told no cost')
    main_row = named(form, 'table', 'Массив')
    subprocess.run(['xdotool', 'search', '--name', '^Form1$', 'windowactivate', '--sync'], check=True)
    click(main_row.getChildAtIndex(1))
    await_heard('focus', 'the second cell of the main row', name='столбец 2 из 6')
    type_text('7')
    keys('Tab')
    await_state(lambda: not cost.getState().contains(pyatspi.STATE_ENABLED), 'the cost was not dimmed')
    if cost.description != 'Массив изменён после сортировки':
        raise Failure(f'the dimmed cost is described as {cost.description!r}')
    strings_only('the log and its cost out of date')
    named(form, 'text', 'Кол строк').queryEditableText().setTextContents('8')
    named(form, 'push button', 'В ручную').queryAction().doAction(0)
    await_heard('focus', 'the cell of a row grown under it', name='столбец 3 из 8')
    strings_only('the whole run')


run_checks('steps-a11y', binary, error_log, checks, 'the row, a gap, the prompt and the verdicts heard')
