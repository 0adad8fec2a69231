"""What the checks on the AT-SPI bus share: the program started and found on
the bus, its objects found by role and name, waits that poll for a state,
whether the program waits in its event loop, the keys by xdotool, a window's
screenshot once its drawing has settled, and the line of parents an object
must have."""
import functools
import hashlib
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


class Failure(Exception):
    pass


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def role(obj):
    return obj.getRoleName()


def find(root, predicate, descend=lambda obj: True):
    """The first object under root that passes the predicate, depth first,
    walking into those objects only that pass `descend`."""
    for child in root:
        if child is None:
            continue
        # A child gone while the walk reads it (views make theirs anew as
        # they change) is not the one looked for.
        try:
            if predicate(child):
                return child
            if not descend(child):
                continue
            found = find(child, predicate, descend)
        except GLib.Error:
            continue
        if found is not None:
            return found
    return None


def label_starting(root, start):
    """The text of the first label under root that starts with start, or ''."""
    found = find(root, lambda o: role(o) == 'label' and (o.name or '').startswith(start))
    return found.name if found is not None else ''


def named(root, role_name, name):
    found = find(root, lambda o: role(o) == role_name and o.name == name)
    if found is None:
        raise Failure(f'no {role_name} named {name!r}')
    return found


def await_state(look, what, timeout=20):
    """Pumps events until look() returns something true, and returns that;
    fails with `what` at the deadline."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump(0.1)
        try:
            seen = look()
        except (Failure, GLib.Error):  # not there yet, or gone while read
            seen = None
        if seen:
            return seen
    raise Failure(f'{what} within {timeout} seconds')


def application():
    for _ in range(200):
        pump(0.1)
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == 'sortdemo':
                return app
    raise Failure('sortdemo did not appear on the accessibility bus')


@functools.cache
def event_loop_calls():
    """The numbers of poll and ppoll on this machine, as /proc/PID/syscall
    gives them, from the C library's headers: they differ from one
    architecture to another, and poll exists on some only."""
    source = '#include <sys/syscall.h>\nSYS_poll SYS_ppoll\n'
    expanded = subprocess.run(['cpp', '-P', '-'], input=source, capture_output=True, text=True, check=True).stdout
    numbers = {int(word) for word in expanded.split() if word.isdigit()}
    if not numbers:
        raise Failure("the C library's headers give no number for poll or ppoll")
    return numbers


def waits_in_event_loop(pid):
    """Whether the process sleeps where Qt's event loop waits, which it
    enters only once it has served the events it had, paints among them."""
    try:
        with open(f'/proc/{pid}/stat') as stat:
            state = stat.read().rsplit(') ', 1)[1].split()[0]
        with open(f'/proc/{pid}/syscall') as call:
            number = call.read().split()[0]
    except (OSError, IndexError):
        return False
    return state == 'S' and number.isdigit() and int(number) in event_loop_calls()


def keys(*names):
    subprocess.run(['xdotool', 'key', '--delay', '120', *names], check=True)


def type_text(text):
    subprocess.run(['xdotool', 'type', '--delay', '60', '--', text], check=True)


def keep_screenshot(title, path, what, pid):
    """Keeps the window titled `title` in the PNG at `path` once its drawing
    has settled, `what` naming it in a failure. Between two looks that agree
    the program `pid` waited in its event loop with nothing to draw; a
    movement still going draws a frame in between."""
    found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', f'^{title}$'], capture_output=True,
                           text=True).stdout.split()
    if not found:
        raise Failure(f'{what}: the window {title!r} is not on the X server')
    window_id = found[0]

    def pixels():
        shot = subprocess.run(['import', '-window', window_id, '-depth', '8', 'rgb:-'], capture_output=True,
                              check=True)
        return hashlib.md5(shot.stdout).hexdigest()

    def settled():
        first = pixels()
        return waits_in_event_loop(pid) and pixels() == first and waits_in_event_loop(pid)

    await_state(settled, f'{what}: the window did not settle')
    subprocess.run(['import', '-window', window_id, path], check=True)


def lineage_faults(obj):
    """Where the line of parents from obj up to the application is broken:
    a child its parent does not list at the index it reports."""
    faults = []
    while obj is not None and role(obj) != 'application':
        parent = obj.parent
        index = obj.getIndexInParent()
        if parent is None:
            return faults + [f'{role(obj)} {obj.name!r} has no parent']
        if index < 0 or index >= parent.childCount or parent.getChildAtIndex(index) != obj:
            faults.append(f'{role(obj)} {obj.name!r} is not child {index} of {role(parent)} {parent.name!r}')
        obj = parent
    return faults


def run_checks(name, binary, error_log, checks, passed, arguments=()):
    """Starts the program with `arguments`, its error stream into error_log,
    runs checks(program) and ends the program; prints `passed`, or what
    failed and exits 1."""
    with open(error_log, 'w') as errors:
        program = subprocess.Popen([binary, *arguments], stderr=errors)
    try:
        checks(program)
        if program.poll() is not None:
            raise Failure(f'sortdemo ended with status {program.returncode}')
    except Failure as failure:
        print(f'{name}: FAIL: {failure}', file=sys.stderr)
        sys.exit(1)
    finally:
        program.terminate()
        program.wait(timeout=10)
    print(f'{name}: {passed}')
