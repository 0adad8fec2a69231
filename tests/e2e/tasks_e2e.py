#!/usr/bin/python3
"""The tasks window in the real program, as a teacher and a pupil meet it:
the exam's array typed in the main window, "Задания", variants made from
the row, the worksheet written through the real file dialog and its first
page and key kept as pictures; then a pupil's variant answered by keys,
checked, and its result saved through the dialog offered at once.
Screenshots of both pages are kept. Run by run_a11y.sh inside its own X
server and D-Bus session.
Usage: tasks_e2e.py SORTDEMO_BINARY OUTPUT_DIR ERROR_LOG
"""
import json
import os
import re
import subprocess
import sys

import pyatspi

from atspi import Failure, application, await_state, find, keep_screenshot, keys, label_starting, named, pump, role, run_checks, type_text
from steps_common import click, fill_row, text_of, window

binary, out, error_log = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(out, exist_ok=True)
# The state exam's demonstration array.
ROW = [3, 0, 4, 6, 5, 1, 8, 2, 9, 7]
TITLE = 'Задания'
WORK = 'Проходы обмена'
PUPIL = 'Иванова Мария'
program_pid = None


def shot(name):
    keep_screenshot(TITLE, f'{out}/{name}.png', name, program_pid)
    print(f'tasks: {name}.png kept')


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def set_text(field, text):
    """Puts text into a field as a screen reader's user would, through its
    editable text; xdotool cannot type Cyrillic without a Russian layout."""
    field.queryEditableText().setTextContents(text)
    await_state(lambda: text_of(field) == text, f'the field did not take {text!r}')


def save_through_dialog(app, title, path):
    """The real file dialog: the whole path put into its name field, then
    Enter."""
    dialog = await_state(lambda: find(app, lambda o: role(o) == 'dialog' and o.name == title), f'no dialog {title!r}')
    name = await_state(lambda: find(dialog, lambda o: role(o) == 'text'
                                    and o.getState().contains(pyatspi.STATE_FOCUSED)), 'no focused name field')
    set_text(name, path)
    keys('Return')
    await_state(lambda: os.path.exists(path), f'{path} was not written', timeout=60)


def close_box(app, text):
    await_state(lambda: find(app, lambda o: role(o) == 'label' and o.name == text), f'no box saying {text!r}',
                timeout=60)
    keys('Return')
    await_state(lambda: find(app, lambda o: role(o) == 'label' and o.name == text) is None, 'the box stayed')
    # The box stood over the tasks window, which is in front again; the
    # main window did not come up over it with the box.
    await_state(lambda: active_title() == TITLE, f'{active_title()!r} is in front after the box')


def active_title():
    active = subprocess.run(['xdotool', 'getactivewindow', 'getwindowname'], capture_output=True, text=True)
    return active.stdout.strip()


def pdf_text(path):
    return subprocess.run(['pdftotext', path, '-'], capture_output=True, text=True).stdout


def teacher(app, tasks):
    set_text(named(tasks, 'text', 'Название работы:'), WORK)
    click(named(tasks, 'check box', 'Массив из ряда главного окна'))
    click(named(tasks, 'push button', 'Создать'))
    await_state(lambda: label_starting(tasks, 'Создано вариантов: 4.'), 'the variants were not made')
    shot('tasks-teacher')
    pdf = f'{out}/tasks-worksheet.pdf'
    if os.path.exists(pdf):
        os.remove(pdf)
    click(named(tasks, 'push button', 'PDF…'))
    save_through_dialog(app, 'Сохранить задания в PDF...', pdf)
    close_box(app, 'Задания сохранены!')
    text = pdf_text(pdf)
    row = ' '.join(str(v) for v in ROW)
    for needed in (WORK, 'Вариант 4', 'Ключ: ' + WORK, row):
        if needed not in ' '.join(text.split()):
            raise Failure(f'the worksheet lacks {needed!r}')
    # The system's print dialog, printing to a file: the same pages.
    click(named(tasks, 'push button', 'Печать…'))
    dialog = await_state(lambda: find(app, lambda o: role(o) == 'dialog' and o.name == 'Печать заданий'),
                         'no print dialog')
    keep_screenshot('Печать заданий', f'{out}/tasks-print-dialog.png', 'the print dialog', program_pid)
    print('tasks: tasks-print-dialog.png kept')
    printed = f'{out}/tasks-printed.pdf'
    if os.path.exists(printed):
        os.remove(printed)
    target = await_state(lambda: find(dialog, lambda o: role(o) == 'text' and text_of(o).endswith('.pdf')),
                         'no file to print to')
    set_text(target, printed)
    named(dialog, 'push button', 'Печать').queryAction().doAction(0)
    await_state(lambda: os.path.exists(printed) and pdf_text(printed) == text, 'the printed pages differ',
                timeout=60)
    await_state(lambda: active_title() == TITLE, f'{active_title()!r} is in front after the print dialog')
    # The first page and the key's, as pictures to look at.
    pages = int(next(line.split()[1] for line in subprocess.run(['pdfinfo', pdf], capture_output=True, text=True,
                                                                 check=True).stdout.splitlines()
                     if line.startswith('Pages:')))
    for page, name in ((1, 'tasks-sheet'), (pages, 'tasks-key')):
        subprocess.run(['pdftoppm', '-r', '70', '-png', '-singlefile', '-f', str(page), '-l', str(page), pdf,
                        f'{out}/{name}'], check=True)
        print(f'tasks: {name}.png kept')


def pupil(app, tasks):
    click(named(tasks, 'page tab', 'Ученик'))
    set_text(named(tasks, 'text', 'Фамилия, имя:'), PUPIL)
    set_text(named(tasks, 'text', 'Класс:'), '7Б')
    answers = [named(tasks, 'text', f'Ответ к заданию {k}') for k in (1, 2, 3)]
    # The first task asks for the row after pass k of direct exchange; the
    # pupil reads k in the question and makes the passes.
    question = label_starting(tasks, '1. ')
    passes = re.search(r'после (\d+)-го прохода', question)
    if passes is None:
        raise Failure(f'the first task reads {question!r}')
    after = list(ROW)
    for i in range(int(passes.group(1))):
        k = min(range(i, len(after)), key=lambda j: (after[j], j))
        after[i], after[k] = after[k], after[i]
    typed = [', '.join(str(v) for v in after), '100', '']
    for field, text in zip(answers, typed):
        click(field)
        type_text(text)
    await_state(lambda: text_of(answers[0]) == typed[0], 'the first answer was not typed')
    results = f'{out}/tasks-result.json'
    if os.path.exists(results):
        os.remove(results)
    click(named(tasks, 'push button', 'Проверить'))
    save_through_dialog(app, 'Сохранить результаты работы...', results)
    close_box(app, 'Результаты работы сохранены!')
    score = await_state(lambda: label_starting(tasks, 'Верно: '), 'no score')
    if not score.startswith('Верно: 1 из 3. Время: '):
        raise Failure(f'the score reads {score!r}')
    verdicts = [label_starting(tasks, 'Верно.'), label_starting(tasks, 'Неверно')]
    if not all(verdicts):
        raise Failure(f'the verdicts read {verdicts!r}')
    # A screen reader hears each verdict with its answer.
    heard = answers[0].description
    if heard != 'Верно.':
        raise Failure(f'the first answer is described as {heard!r}')
    with open(results, encoding='utf-8') as file:
        saved = json.load(file)
    if saved.get('pupil') != PUPIL or saved.get('work') != WORK or len(saved.get('tasks', [])) != 3:
        raise Failure(f'the results file holds {saved!r}')
    shot('tasks-pupil')


def checks(program):
    global program_pid
    program_pid = program.pid
    app = application()
    form = fill_row(app, ROW)
    click(named(form, 'push button', TITLE))
    tasks = window(app, TITLE)
    teacher(app, tasks)
    pupil(app, tasks)
    if text_of(named(form, 'text', 'Ход сортировки')):
        raise Failure('the main log is not empty')
    keys('Escape')
    pump(0.3)


run_checks('tasks', binary, error_log, checks, 'variants made from the row, a worksheet written, a variant checked '
           'and saved, screenshots kept')
