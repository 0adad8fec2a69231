#!/usr/bin/python3
"""Drives the step window by keys under the real Orca and reads what Orca
spoke from its debug log: a direct exchange from start to end with a wrong
answer, a shown step, "Назад" and "Сначала", then a binary insertion with a
wrong gap. Each key waits for the speech it must bring, never for a fixed
time; a failure prints what was heard. Run by run_orca.sh.
Usage: steps_orca.py SORTDEMO_BINARY ORCA_DEBUG_LOG ERROR_LOG
"""
import os
import sys
import tempfile

import pyatspi

from atspi import application, await_state, find, keys, named, role, run_checks
from orca_speech import Speech

binary, debug_log, error_log = sys.argv[1:4]
ROW = [5, 2, 8, 1]
speech = Speech(debug_log)
press = speech.press


def checks(_program):
    speech.await_words('Orca started', 'Screen reader on')
    form = named(application(), 'filler', 'Form1')
    # Orca holds keys back while it looks at them, so the row comes from a
    # file and the buttons are pressed on the bus, not typed ahead of it.
    named(form, 'push button', 'Действия').queryAction().doAction(0)
    steps = await_state(lambda: find(form, lambda o: role(o) == 'push button' and o.name == 'По шагам'
                                     and o.getState().contains(pyatspi.STATE_SHOWING)), 'the actions did not show')
    speech.skip_heard()
    steps.queryAction().doAction(0)
    pass1 = 'Проход 1 из 3: какое значение встанет на место 1?'
    speech.await_words('the first cell', '5, место 1 из 4', pass1)

    # Direct exchange: a wrong cell, the right one, a shown step, a step
    # back, the step shown again and the last pass answered.
    press('Return', 'a wrong cell', 'Нет:', pass1)
    press('End', 'the cell moved to says its own question', '1, место 4 из 4', pass1, absent=('Нет',))
    pass2 = 'Проход 2 из 3'
    press('Return', 'a right cell', 'Верно. Обмен: 5 и 1.', pass2)
    pass3 = 'Проход 3 из 3'
    press('space', 'a shown step', '2 остаётся на месте 2.', pass3)
    press('BackSpace', 'a step back', 'Шаг отменён.', pass2)
    press('space', 'the step shown again', '2 остаётся на месте 2.', pass3)
    press('End', 'the last cell', '5, место 4 из 4', pass3, absent=('Верно', 'Нет'))
    press('Return', 'the end', 'Верно. Обмен: 8 и 5.', 'Массив отсортирован.', 'Верно с первой попытки: 1 из 3',
          'Сравнений: 6')
    press('ctrl+r', 'a new start', 'Начато сначала.', pass1)

    # Binary insertion: the method chosen by keys, then a wrong gap, the
    # right one and the rest.
    keys('shift+Tab', 'shift+Tab', 'Right', 'space', 'Tab')
    step1 = 'Шаг 1 из 3: куда встанет значение 2?'
    press('Tab', 'the first gap', 'после 5', step1)
    press('Return', 'a wrong gap', 'Нет:', step1)
    press('Home', 'the gap moved to says its own question', 'перед 5', step1, absent=('Нет',))
    press('Return', 'a right gap', 'Верно. 2 встаёт на место 1, 5 сдвигается.', 'Сравнивались: 5.',
          'Шаг 2 из 3')
    press('Return', 'a value that stays', 'Верно. 8 остаётся на месте 3.', 'Шаг 3 из 3')
    press('Home', 'the first gap of the last step', 'перед 2')
    press('Return', 'the end of binary insertion', 'Верно. 1 встаёт на место 1, 2, 5, 8 сдвигаются.',
          'Массив отсортирован.', 'Верно с первой попытки: 2 из 3')


with tempfile.TemporaryDirectory() as folder:
    data = os.path.join(folder, 'row.txt')
    with open(data, 'w') as file:
        file.write(' '.join(map(str, ROW)) + '\n')
    run_checks('steps-orca', binary, error_log, checks, 'every answer, step and end heard from Orca', [data])
