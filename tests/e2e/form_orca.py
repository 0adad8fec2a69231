#!/usr/bin/python3
"""Drives the main window by keys under the real Orca and reads what Orca
spoke from its debug log: a file named at start, cells arrowed and tabbed
into (their whole values), "рандом", "Действия", both sorts, "Очистка" and
a refused count, each command's sentence heard while the focus stays on its
button, and none for the refused one. Each key waits for the speech it must
bring, never for a fixed time; a failure prints what was heard. Run by
run_orca.sh.
Usage: form_orca.py SORTDEMO_BINARY ORCA_DEBUG_LOG ERROR_LOG
"""
import os
import sys
import tempfile

from atspi import application, named, run_checks
from orca_speech import Speech

binary, debug_log, error_log = sys.argv[1:4]
ROW = [54, -7, 8, 1]
speech = Speech(debug_log)
press = speech.press


def checks(_program):
    speech.await_words('Orca started', 'Screen reader on')
    named(application(), 'filler', 'Form1')
    speech.await_words('the file named at start, the first cell', 'Из файла: 4 значения.', 'столбец 1 из 4',
                       '54 selected')

    # A cell is heard by its whole value, whichever way the caret comes in
    # (Orca read the text up to the caret's last character: "5" of 54).
    # The first Right lets go of the selection, the second leaves the cell.
    press('Right Right', 'arrowed into the next cell', 'столбец 2 из 4', '-7.')
    press('Left', 'arrowed back', 'столбец 1 из 4', '54.')
    press('Tab', 'tabbed into the next cell', 'столбец 2 из 4', '-7 selected')

    press('ctrl+Tab', 'the first button', 'В ручную push button')
    press('Tab', 'random', 'рандом push button')
    press('Return', 'random values', 'Ряд: 4 случайных значения.')
    press('Tab Tab Tab', 'the actions button', 'Действия push button')
    press('Return', 'the actions', 'Действия показаны.')
    press('shift+Tab shift+Tab', 'a binary insertion button', 'Двоичное включение push button')
    press('Return', 'binary insertion', 'Отсортировано двоичным включением: 3 шага. Сравнений: ')
    for name in ('Открыть из Файла', 'Очистка', 'Кол строк', 'рандом', 'В ручную', 'Прямой обмен'):
        press('shift+Tab', f'back to {name}', name)
    press('Return', 'direct exchange', 'Отсортировано прямым обменом: 3 прохода. Сравнений: 6, обменов: 3.')
    for name in ('В ручную', 'рандом', 'Кол строк', 'Очистка push button'):
        press('Tab', f'on to {name}', name)
    press('Return', 'cleared', 'Окно очищено.')

    # A refused count is told by its box alone.
    for name in ('Кол строк', 'рандом', 'В ручную push button'):
        press('shift+Tab', f'back to {name}', name)
    press('Return', 'a refused count', 'задайте количество строк', absent=('Ряд:',))
    press('Return', 'the box closed', 'Кол строк')


with tempfile.TemporaryDirectory() as folder:
    data = os.path.join(folder, 'row.txt')
    with open(data, 'w') as file:
        file.write(' '.join(map(str, ROW)) + '\n')
    run_checks('form-orca', binary, error_log, checks, 'the main window heard from Orca', [data])
