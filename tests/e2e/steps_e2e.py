#!/usr/bin/python3
"""Sorts a row of six values in the real step window as a pupil does: by
direct exchange with the mouse, then by binary insertion with the keys, a
wrong answer on the way in each, and keeps screenshots of both; then opens
random rows of 30, 300 and 5000 values and scrolls each by a click on its
overview. The objects' places on the screen come from the accessibility
tree, the clicks and keys from xdotool. Run by run_a11y.sh inside its own X server and D-Bus session.
Usage: steps_e2e.py SORTDEMO_BINARY OUTPUT_DIR ERROR_LOG
"""
import glob
import os
import re
import sys

import pyatspi

from atspi import Failure, application, await_state, find, keep_screenshot, keys, named, pump, role, run_checks
from steps_common import (CHOOSE_CELL, CHOOSE_GAP, binary_insertion_gaps, click, direct_exchange_answers, fill_row,
                          find_beside_tables, log_lines, named_beside_tables, overview, press, prompt, random_row,
                          row_cells, score, shown_places, text_of, width, window)

binary, out, error_log = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(out, exist_ok=True)
# Only this test's own: the other step tests keep theirs here too, and may be
# running beside it.
for kind in ('direct', 'binary', 'compare', 'test', 'overview'):
    for old in glob.glob(os.path.join(out, f'steps-{kind}*.png')):
        os.remove(old)
ROW = [5, 2, 8, 2, 9, 1]
TITLE = 'Пошаговая сортировка'
# The program's process, whose waits tell when its drawing has settled.
program_pid = None


def shot(name):
    """Keeps the window once the values have moved to their places."""
    keep_screenshot(TITLE, f'{out}/{name}.png', name, program_pid)
    print(f'steps: {name}.png kept')


def step_log(steps):
    return text_of(named(steps, 'text', 'Ход сортировки'))


def await_prompt(steps, expected, what):
    await_state(lambda: prompt(steps) == expected, f'{what}: the question is {prompt(steps)!r}, not {expected!r}')


def verdict(steps):
    found = find_beside_tables(steps, lambda o: role(o) == 'label' and (o.name == 'Верно.' or (o.name or '').startswith(
        ('Верно. ', 'Нет:'))))
    return found.name if found is not None else ''


def direct_exchange_by_mouse(steps):
    answers, _ = direct_exchange_answers(ROW)
    table = named(steps, 'list', 'Массив')
    passes = len(answers)
    for k, slot in enumerate(answers, start=1):
        await_prompt(steps, f'Проход {k} из {passes}: какое значение встанет на место {k}? {CHOOSE_CELL}',
                     f'pass {k}')
        if k == 3:
            wrong = next(s for s in range(k, len(ROW) + 1) if s != slot)
            click(row_cells(table)[wrong - 1])
            expected = f'Нет: на место {k} встаёт наименьшее из значений с {k}-го по {len(ROW)}-е.'
            await_state(lambda: verdict(steps) == expected, f'pass {k}: a wrong cell brought {verdict(steps)!r}')
            shot('steps-direct')
        click(row_cells(table)[slot - 1])
    await_prompt(steps, 'Массив отсортирован.', 'the end of direct exchange')
    if score(steps) != f'Верно с первой попытки: {passes - 1} из {passes}':
        raise Failure(f'direct exchange scored {score(steps)!r}')
    lines = []
    items = list(ROW)
    for i in range(len(items) - 1):
        k = min(range(i, len(items)), key=lambda j: (items[j], j))
        items[i], items[k] = items[k], items[i]
        lines.append(list(items))
    if step_log(steps) != log_lines(lines):
        raise Failure(f'the direct exchange log reads {step_log(steps)!r}')
    shot('steps-direct-sorted')


def binary_insertion_by_keys(steps):
    # From the row back past the levels to the methods, onto the other one
    # by an arrow, Space for it whichever of the two Shift+Tab came to, and
    # on past the levels to the row.
    keys('shift+Tab', 'shift+Tab', 'Right', 'space', 'Tab', 'Tab')
    gaps, _ = binary_insertion_gaps(ROW)
    steps_count = len(gaps)
    lines = []
    items = list(ROW)
    for k, gap in enumerate(gaps, start=1):
        value = items[k]
        await_prompt(steps, f'Шаг {k} из {steps_count}: куда встанет значение {value}? {CHOOSE_GAP}',
                     f'step {k}')
        if k == 3 and gap > 0:
            keys('Home', 'Return')
            # Before the 2 already sorted: the wrong rule is named.
            expected = f'Нет: {value} встаёт после равных ему, так порядок равных не меняется.'
            await_state(lambda: verdict(steps) == expected, f'step {k}: a gap too far left brought {verdict(steps)!r}')
            shot('steps-binary')
            keys('End')
        # The highlight stands behind the sorted part.
        keys(*(['Left'] * (k - gap)), 'Return')
        if k == 4:
            await_prompt(steps, f'Шаг 5 из {steps_count}: куда встанет значение {items[5]}? {CHOOSE_GAP}',
                         'after step 4')
            keys('BackSpace')
            await_prompt(steps, f'Шаг 4 из {steps_count}: куда встанет значение {value}? {CHOOSE_GAP}',
                         'back to step 4')
            keys('space')
        items[gap + 1:k + 1] = items[gap:k]
        items[gap] = value
        lines.append(list(items))
    await_prompt(steps, 'Массив отсортирован.', 'the end of binary insertion')
    # Step 3 was wrong first; step 4 counted right once, and neither taking
    # it back nor showing it again changes that.
    if score(steps) != 'Верно с первой попытки: 4 из 5':
        raise Failure(f'binary insertion scored {score(steps)!r}')
    if step_log(steps) != log_lines(lines):
        raise Failure(f'the binary insertion log reads {step_log(steps)!r}')
    shot('steps-binary-sorted')


def comparisons_with_tags(steps):
    """Binary insertion again, by comparisons and with equal values told
    apart: the keys Y and N answer, an equal value taken for a smaller one
    is named; then a test, whose wrong answer the program corrects."""
    click(named(steps, 'radio button', 'По сравнениям'))
    click(named(steps, 'check box', 'Различать равные'))
    table = named(steps, 'list', 'Массив')
    click(row_cells(table)[0])
    await_prompt(steps, 'Шаг 1 из 5. 2 меньше 5 (место 1)?', 'the first comparison')
    keys('y')
    await_prompt(steps, 'Шаг 2 из 5. 8 меньше 5 (место 2)?', 'step 2')
    keys('n')
    await_prompt(steps, 'Шаг 3 из 5. 2 меньше 5 (место 2)?', 'step 3')
    keys('y')
    await_prompt(steps, 'Шаг 3 из 5. 2 меньше 2 (место 1)?', 'step 3, the second probe')
    keys('y')
    expected = 'Нет: равное значение не меньше — 2 встаёт после равных ему, так порядок равных не меняется.'
    await_state(lambda: verdict(steps) == expected, f'an equal value taken for smaller brought {verdict(steps)!r}')
    # A cell is named by its value first.
    values = [c.name.split(',')[0] for c in row_cells(table)]
    if values != ['2', '5', '8', '2', '9', '1']:
        raise Failure(f'a wrong comparison changed the row: {values}')
    shot('steps-compare')
    keys('n')
    await_prompt(steps, 'Шаг 4 из 5. 9 меньше 5 (место 3)?', 'step 4')
    if not step_log(steps).startswith(' 2₁ 5 8 2₂ 9 1\r'):
        raise Failure(f'the tagged step log reads {step_log(steps)!r}')

    click(named(steps, 'push button', 'Контрольная'))
    await_prompt(steps, 'Шаг 1 из 5. 2 меньше 5 (место 1)?', 'the test')
    if named(steps, 'push button', 'Показать шаг').getState().contains(pyatspi.STATE_ENABLED):
        raise Failure('"Показать шаг" is on in a test')
    click(row_cells(table)[0])
    keys('n')
    await_prompt(steps, 'Шаг 2 из 5. 8 меньше 5 (место 2)?', 'the test, corrected')
    if find(steps, lambda o: role(o) == 'label' and o.name == 'Нет') is None:
        raise Failure('a wrong answer in the test does not say "Нет"')
    shot('steps-test')
    # On to the test's end, every comparison answered "Нет" and corrected
    # where wrong: then the pupil's name and class are asked for its results.
    while prompt(steps) != 'Массив отсортирован.':
        before = prompt(steps)
        keys('n')
        await_state(lambda: prompt(steps) != before, f'the test stood still at {before!r}')
    pupil = find(steps, lambda o: role(o) == 'text' and o.name == 'Ученик:')
    if pupil is None or find(steps, lambda o: role(o) == 'push button' and o.name == 'Сохранить результат…') is None:
        raise Failure('the end of the test asks for no name and offers no save')
    click(pupil)
    # Through its editable text, as a screen reader's user would: xdotool
    # types Cyrillic by remapping a spare key for each letter, and a program
    # that reads the map late takes the next letter's ("Иоооова").
    pupil.queryEditableText().setTextContents('Иванова Мария')
    await_state(lambda: text_of(pupil) == 'Иванова Мария', f'the name reads {text_of(pupil)!r}')
    shot('steps-test-result')


def near_three_quarters(strip):
    """Whether the row shows three quarters along, give or take the margins
    of the overview, a fiftieth of it."""
    first, last, count = shown_places(strip)
    return abs((first + last) / 2 - count * 3 / 4) <= count / 50 + (last - first) / 2


def wide_rows(app, form):
    """Each wide row gets the overview, and a click three quarters along it
    brings that part of the row into view. Then the marks it shares with the
    row, kept as screenshots: binary insertion's search by comparisons on 30
    values, a wrong comparison of direct exchange on 300, and the part in view
    on 5000."""
    for count in (30, 300, 5000):
        steps = random_row(app, form, count, TITLE)
        strip = overview(steps)
        first, last, total = shown_places(strip)
        if (first, total) != (1, count) or last >= count:
            raise Failure(f'{count} values: the overview tells {strip.description!r} at the start')
        click(strip, width(strip) // 4)
        await_state(lambda: near_three_quarters(strip),
                    f'{count} values: a click three quarters along the overview shows {strip.description!r}')
        if count == 30:
            # Still binary insertion by comparisons, as the test before left it.
            # A press is a click a tenth of a second long, so each is waited for.
            for step in range(2, 22):
                press(steps, 'Показать шаг')
                await_state(lambda: prompt(steps).startswith(f'Шаг {step} из 29. '), f'step {step}: {prompt(steps)!r}')
        elif count == 300:
            click(named_beside_tables(steps, 'radio button', 'Прямой обмен'))
            asked = await_state(lambda: re.match(r'Проход 1 из 299\. Значение (-?\d+) \(место 2\) меньше (-?\d+),',
                                                 prompt(steps)), 'no comparison of direct exchange asked')
            press(steps, 'Нет' if int(asked.group(1)) < int(asked.group(2)) else 'Да')
            await_state(lambda: verdict(steps).startswith('Нет:'), f'a wrong comparison brought {verdict(steps)!r}')
        else:
            click(named_beside_tables(steps, 'radio button', 'Весь шаг'))
            click(strip, width(strip) // 4)
            await_state(lambda: near_three_quarters(strip),
                        f'{count} values: a click three quarters along the overview shows {strip.description!r}')
        shot(f'steps-overview-{count}')


def checks(program):
    global program_pid
    program_pid = program.pid
    app = application()
    form = fill_row(app, ROW)
    click(named(form, 'push button', 'По шагам'))
    steps = window(app, TITLE)
    direct_exchange_by_mouse(steps)
    binary_insertion_by_keys(steps)
    comparisons_with_tags(steps)
    wide_rows(app, form)
    if text_of(named(form, 'text', 'Ход сортировки')):
        raise Failure('the main log is not empty')
    pump(0.3)


run_checks('steps', binary, error_log, checks, 'both methods sorted by the mouse and the keys, screenshots kept')
