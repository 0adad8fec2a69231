"""What the checks by ear share: the speech lines of Orca's debug log, read
as Orca writes them, and keys that wait for the speech they must bring."""
import re
import time

from atspi import Failure, keys, pump

# "12:00:00.000000 - SPEECH OUTPUT: 'Верно.'{'established': False}", the
# voice's settings after the text where Orca gives them.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\{.*\}| .*)?$")
# Orca under a loaded machine speaks late, never not at all.
PATIENCE = 60


class Speech:
    """The speech lines of Orca's debug log, read as they come."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.lines = []
        self.heard_up_to = 0  # the lines before it have been matched

    def read(self):
        try:
            with open(self.path, encoding='utf-8', errors='replace') as log:
                log.seek(self.offset)
                text = log.read()
        except FileNotFoundError:
            return
        # A line still being written is read again with its end.
        end = text.rfind('\n') + 1
        self.offset += len(text[:end].encode('utf-8', errors='replace'))
        for line in text[:end].splitlines():
            found = SPOKEN.search(line.rstrip('\r'))
            if found:
                self.lines.append(found.group(1))

    def since(self):
        return ' | '.join(self.lines[self.heard_up_to:])

    def skip_heard(self):
        """What was said up to now is matched by nothing that follows."""
        self.read()
        self.heard_up_to = len(self.lines)

    def await_words(self, what, *fragments, absent=()):
        """Waits until the speech since the last match holds every fragment,
        then checks that none of `absent` was said there."""
        end = time.monotonic() + PATIENCE
        while time.monotonic() < end:
            pump(0.1)
            self.read()
            heard = self.since()
            if all(f in heard for f in fragments):
                wrong = [f for f in absent if f in heard]
                if wrong:
                    raise Failure(f'{what}: Orca said {wrong} in {heard!r}')
                print(f'orca: {what}: {heard}')
                self.heard_up_to = len(self.lines)
                return heard
        raise Failure(f'{what}: Orca did not say {list(fragments)}; it said since the last match: '
                      f'{self.since()!r}; all it said: {self.lines[-40:]!r}')

    def press(self, key, what, *fragments, absent=()):
        """Presses the key (or keys) and waits for what it must bring."""
        self.heard_up_to = len(self.lines)
        keys(*key.split())
        return self.await_words(what, *fragments, absent=absent)
