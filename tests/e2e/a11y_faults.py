#!/usr/bin/python3
"""Hostile calls on the AT-SPI bus, as a careless or broken assistive
technology makes them, against the real sortdemo: table queries outside the
row, points outside the step row, text ranges and boundaries outside the
texts, and actions pressed while a save waits on a file system that does
not answer (a bindfs folder whose daemon is stopped). The program must answer every call, change nothing it
was not asked to, and print nothing. Each call's time is printed.
Run by run_a11y.sh. Usage: a11y_faults.py SORTDEMO_BINARY ERROR_LOG
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

from atspi import Failure, application, await_state, find, keys, named, pump, role, run_checks, type_text

binary, error_log = sys.argv[1], sys.argv[2]
INT_MAX = 2**31 - 1


def timed(what, call):
    """Makes the call and prints how long it took; a call that never
    returns fails at the bus's own time-out."""
    started = time.monotonic()
    try:
        answer = call()
    except Exception as error:
        raise Failure(f'{what}: {error}')
    print(f'a11y-faults: {what}: {(time.monotonic() - started) * 1000:.1f} ms')
    return answer


def alive(program, what):
    if program.poll() is not None:
        raise Failure(f'sortdemo ended with status {program.returncode} after {what}')


def fill(form, count):
    """Count and "рандом"; returns the row's table."""
    field = named(form, 'text', 'Кол строк')
    field.queryEditableText().setTextContents(str(count))
    named(form, 'push button', 'рандом').queryAction().doAction(0)
    table = named(form, 'table', 'Массив')
    await_state(lambda: table.queryTable().nColumns == count, f'the row did not get {count} cells')
    return table


def outside_the_row(program, name, table, calls):
    info = table.queryTable()
    for what, call in calls:
        timed(f'{name}: {what}', lambda: call(info))
        alive(program, f'{name}: {what}')


def check_row(program, form):
    outside_the_row(program, 'the row', fill(form, 6), [
        ('isSelected(0, 6)', lambda t: t.isSelected(0, 6)),
        ('getColumnExtentAt(1, 0)', lambda t: t.getColumnExtentAt(1, 0)),
        ('getRowColumnExtentsAtIndex(6)', lambda t: t.getRowColumnExtentsAtIndex(6)),
        ('getRowExtentAt(0, -1)', lambda t: t.getRowExtentAt(0, -1)),
    ])


def show_actions(form):
    named(form, 'push button', 'Действия').queryAction().doAction(0)
    await_state(lambda: find(form, lambda o: role(o) == 'push button' and o.name == 'По шагам'
                             and o.getState().contains(pyatspi.STATE_SHOWING)), 'the actions did not show')


def check_step_row(program, app, form):
    named(form, 'push button', 'По шагам').queryAction().doAction(0)
    steps = await_state(lambda: find(app, lambda o: role(o) in ('frame', 'filler', 'window') and o.name == 'Пошаговая сортировка'),
                        'no step window')
    # The step row is a list: its points outside any cell or gap.
    row = named(steps, 'list', 'Массив').queryComponent()
    box = row.getExtents(pyatspi.DESKTOP_COORDS)
    for what, call in [
        ('a point far off the screen', lambda: row.getAccessibleAtPoint(-100000, -100000, pyatspi.DESKTOP_COORDS)),
        ('a point right of the row', lambda: row.getAccessibleAtPoint(box.x + box.width + 5, box.y + 1,
                                                                      pyatspi.DESKTOP_COORDS)),
        ('the row\'s last pixel', lambda: row.getAccessibleAtPoint(box.x + box.width - 1, box.y + box.height - 1,
                                                                   pyatspi.DESKTOP_COORDS)),
    ]:
        timed(f'the step row: {what}', call)
        alive(program, f'the step row: {what}')


def check_boundaries(program, form):
    """Boundaries asked before the start or past the end of the count field
    and of a cell's editor, Qt's own line edits."""
    field = named(form, 'text', 'Кол строк')
    editor = await_state(lambda: find(named(form, 'table', 'Массив'), lambda o: role(o) == 'text'),
                         'no cell editor at the start')
    if editor is None:
        raise Failure('no cell editor')
    for name, obj in (('the count field', field), ('a cell editor', editor)):
        # Words and sentences to look for.
        obj.queryEditableText().setTextContents('12 34. 56')
        text = await_state(lambda: obj.queryText() if obj.queryText().characterCount == 9 else None,
                           f'{name} did not take its text')
        for boundary in ('WORD_START', 'SENTENCE_START', 'LINE_START'):
            kind = getattr(pyatspi, f'TEXT_BOUNDARY_{boundary}')
            for offset in (-1, text.characterCount + 1, -INT_MAX):
                timed(f'{name}: getTextAtOffset({offset}, {boundary})', lambda: text.getTextAtOffset(offset, kind))
                timed(f'{name}: getTextBeforeOffset({offset}, {boundary})',
                      lambda: text.getTextBeforeOffset(offset, kind))
            alive(program, f'{name}, {boundary}')


def check_ranges(program, form):
    """The extents of ranges of the log of 5000 values, and its bounded
    ranges."""
    fill(form, 5000)
    log = named(form, 'text', 'Ход сортировки')
    named(form, 'push button', 'Прямой обмен').queryAction().doAction(0)
    text = await_state(lambda: log.queryText() if log.queryText().characterCount > 50_000_000 else None,
                       'the log of 5000 values did not come')
    size = text.characterCount
    for start, end in ((INT_MAX - 1, INT_MAX), (0, -1), (-5, 10), (size - 3, size + 3), (0, INT_MAX)):
        box = timed(f'the log of {size}: getRangeExtents({start}, {end})',
                    lambda: text.getRangeExtents(start, end, pyatspi.DESKTOP_COORDS))
        alive(program, f'getRangeExtents({start}, {end})')
        # What the log shows has extents; what it does not lay out, none.
        if start < 10 and end != INT_MAX and (box[2] <= 0 or box[3] <= 0):
            raise Failure(f'the range {start}..{end} has no extents: {box}')
    timed('the log: getBoundedRanges', lambda: text.getBoundedRanges(0, 0, 2000, 2000, pyatspi.DESKTOP_COORDS,
                                                                         pyatspi.TEXT_CLIP_NONE,
                                                                         pyatspi.TEXT_CLIP_NONE))
    return log


class Fuse:
    """A bindfs folder whose daemon can be stopped."""

    def __init__(self):
        self.source = tempfile.mkdtemp()
        self.mount = tempfile.mkdtemp()
        self.daemon = subprocess.Popen(['bindfs', '-f', self.source, self.mount], stderr=subprocess.DEVNULL)
        await_state(lambda: os.stat(self.mount).st_dev != os.stat(self.source).st_dev, 'bindfs did not mount',
                    timeout=10)

    def stop(self):
        os.kill(self.daemon.pid, signal.SIGSTOP)

    def resume(self):
        os.kill(self.daemon.pid, signal.SIGCONT)

    def close(self):
        self.resume()
        subprocess.run(['fusermount', '-u', self.mount], check=False, stderr=subprocess.DEVNULL)
        self.daemon.terminate()
        self.daemon.wait(timeout=10)


def peak_mib(program):
    with open(f'/proc/{program.pid}/status') as status:
        for line in status:
            if line.startswith('VmHWM:'):
                return int(line.split()[1]) / 1024
    raise Failure('no VmHWM for sortdemo')


def clipboard(target):
    return subprocess.run(['xclip', '-selection', 'clipboard', '-o', '-t', target], capture_output=True,
                          timeout=120).stdout


def check_clipboard(program, form, log):
    """The whole log copied holds no text in the program until something
    pastes it; the paste is the whole log."""
    # A click into the log, as a pupil's: the window is active, the log has
    # the focus.
    extents = log.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(['xdotool', 'mousemove', '--sync', str(extents.x + 20), str(extents.y + 10), 'click', '1'],
                   check=True)
    await_state(lambda: log.getState().contains(pyatspi.STATE_FOCUSED), 'the log did not take the focus')
    with open(f'/proc/{program.pid}/clear_refs', 'w') as refs:
        refs.write('5')
    before = peak_mib(program)
    keys('ctrl+a', 'ctrl+c')
    await_state(lambda: b'UTF8_STRING' in clipboard('TARGETS'), 'the program does not own the clipboard')
    grown = peak_mib(program) - before
    size = log.queryText().characterCount
    print(f'a11y-faults: the copy of {size} characters grew the peak memory by {grown:.1f} MiB')
    if grown > 64:
        raise Failure(f'the copy took {grown:.0f} MiB before anything pasted it')
    started = time.monotonic()
    pasted = clipboard('UTF8_STRING')
    print(f'a11y-faults: the paste of {len(pasted)} bytes took {(time.monotonic() - started) * 1000:.0f} ms, '
          f'the peak memory then {peak_mib(program) - before:.0f} MiB above')
    notice = 'Массив отсортирован.'
    if len(pasted) != size - len(notice) + len(notice.encode()) or not pasted.endswith(f'\n\n{notice}'.encode()):
        raise Failure(f'the paste has {len(pasted)} bytes ending {pasted[-30:]!r} of a log of {size} characters')
    alive(program, 'the paste')


def pressed(button):
    return button.getState().contains(pyatspi.STATE_PRESSED)


def check_save(program, app, form, log):
    """Buttons pressed and the count field set while the save of the log
    waits on the stopped folder: no command runs inside the save, the log
    and the count stay, and the file holds the whole log."""
    fuse = Fuse()
    try:
        text = log.queryText()
        size = text.characterCount
        field = named(form, 'text', 'Кол строк')
        count = field.queryText().getText(0, -1)
        target = os.path.join(fuse.mount, 'урок.txt')
        with open(os.path.join(fuse.source, 'урок.txt'), 'wb') as old:
            old.write(b'old\n')
        named(form, 'push button', 'Сохранить в файл').queryAction().doAction(0)
        dialog = await_state(lambda: find(app, lambda o: role(o) == 'dialog'
                                          and o.name == 'Сохранить результаты в файл...'), 'no save dialog')
        name = await_state(lambda: find(dialog, lambda o: role(o) == 'text'
                                        and o.getState().contains(pyatspi.STATE_FOCUSED)), 'no focused name field')
        name.queryEditableText().setTextContents(target)
        keys('Return')
        # The file is there: the dialog asks before replacing it; the folder
        # stops answering while it asks.
        replace = await_state(lambda: find(app, lambda o: role(o) == 'push button' and o.name == 'Да'
                                           and o.getState().contains(pyatspi.STATE_SHOWING)), 'no replace prompt')
        fuse.stop()
        timed('the replace prompt: DoAction on Да', lambda: replace.queryAction().doAction(0))
        await_state(lambda: find(app, lambda o: role(o) == 'progress bar'), 'no progress while the save waits')
        for caption in ('Очистка', 'Прямой обмен', 'рандом'):
            button = named(form, 'push button', caption)
            timed(f'during the save: DoAction on {caption}', lambda: button.queryAction().doAction(0))
            # Pressed, the button clicks a moment later; once it is up again
            # whatever the click started has run.
            await_state(lambda: not pressed(button), f'{caption} stayed pressed')
        timed('during the save: SetTextContents on the count field',
              lambda: field.queryEditableText().setTextContents('7'))
        alive(program, 'the actions during the save')
        fuse.resume()
        box = await_state(lambda: find(app, lambda o: role(o) == 'label' and o.name == 'Результаты сохранены!'),
                          'the save did not end in its notice', timeout=60)
        keys('Return')
        await_state(lambda: find(app, lambda o: role(o) == 'label' and o.name == 'Результаты сохранены!') is None,
                    'the box stayed')
        if text.characterCount != size:
            raise Failure(f'the log has {text.characterCount} characters after the save, not {size}')
        if field.queryText().getText(0, -1) != count:
            raise Failure(f'the count field reads {field.queryText().getText(0, -1)!r}, not {count!r}')
        with open(os.path.join(fuse.source, 'урок.txt'), 'rb') as saved:
            lines = saved.read().split(b'\n')
        # The row, the 4999 passes, the empty line, the notice, the cost.
        if len(lines) != 5003 or lines[-2] != 'Массив отсортирован.'.encode() or not lines[-1].startswith(
                'Сравнений: '.encode()):
            raise Failure(f'the saved file has {len(lines)} lines ending {lines[-2:]!r}')
        print(f'a11y-faults: the save of {size} characters kept its log and wrote {len(lines)} lines')
    finally:
        fuse.close()


def checks(program):
    app = application()
    form = named(app, 'filler', 'Form1')
    check_boundaries(program, form)
    check_row(program, form)
    show_actions(form)
    log = check_ranges(program, form)
    check_clipboard(program, form, log)
    check_save(program, app, form, log)
    check_step_row(program, app, form)
    pump(0.3)


run_checks('a11y-faults', binary, error_log, checks, 'every hostile call answered')
