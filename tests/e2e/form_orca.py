#!/usr/bin/python3
"""Drives the main window by keys under the real Orca and reads what Orca
spoke from its debug log. Run by run_orca.sh.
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
    speech.await_words('the file named at start', 'Из файла: 4 значения.')
    speech.await_words('the row', 'столбец')
    press('Right Right', 'arrowed into the next cell', 'столбец')
    press('Left', 'arrowed back', 'столбец')
    press('Tab', 'tabbed into the next cell', 'столбец')
    press('ctrl+Tab', 'by hand', 'В ручную')
    press('Tab', 'random', 'рандом')
    press('Return', 'random fill', 'Ряд: 4 случайных значения.')
    press('Tab Tab Tab', 'actions button', 'Действия')
    press('Return', 'actions', 'Действия показаны.')
    press('shift+Tab shift+Tab', 'binary insertion button', 'Двоичное включение')
    press('Return', 'binary insertion', 'Отсортировано двоичным включением: 3 шага.')
    for name in ('Открыть из Файла', 'Очистка', 'Кол строк', 'рандом', 'В ручную', 'Прямой обмен'):
        press('shift+Tab', name, name)
    press('Return', 'direct exchange', 'Отсортировано прямым обменом: 3 прохода.')
    for name in ('В ручную', 'рандом', 'Кол строк', 'Очистка'):
        press('Tab', name, name)
    press('Return', 'cleared', 'Окно очищено.')


with tempfile.TemporaryDirectory() as folder:
    data = os.path.join(folder, 'row.txt')
    with open(data, 'w') as file:
        file.write(' '.join(map(str, ROW)) + '\n')
    run_checks('form-orca', binary, error_log, checks, 'the main window heard from Orca', [data])
