#!/usr/bin/python3
"""Prints what the main window of the sortdemo process PID holds, as its
accessibility tree tells it, for the scripts that drive it with xdotool: the
count field's text, the row's values and the length of the log, one
`name=value` a line. Fails (status 1) while the program is not on
the accessibility bus yet.
Usage: form_state.py PID
"""
import sys

import pyatspi
from gi.repository import GLib

from atspi import Failure, named


def program(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == 'sortdemo' and app.get_process_id() == pid:
            return app
    raise Failure(f'sortdemo (pid {pid}) is not on the accessibility bus')


def main():
    app = program(int(sys.argv[1]))
    form = named(app, 'filler', 'Form1')
    table = named(form, 'table', 'Массив').queryTable()
    values = [table.getAccessibleAt(0, c).description for c in range(table.nColumns)]
    print('count=' + named(form, 'text', 'Кол строк').queryText().getText(0, -1))
    print('row=' + ' '.join(values))
    print(f"log={named(form, 'text', 'Ход сортировки').queryText().characterCount}")


try:
    main()
except (Failure, GLib.Error) as failure:
    print(f'form_state: {failure}', file=sys.stderr)
    sys.exit(1)
