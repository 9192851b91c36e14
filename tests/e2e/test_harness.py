"""The harness itself: a game whose console another process still holds (a
debugger a crash started, under Wine) fails at once and is stopped within
seconds, with what it printed."""

import os
import signal
import sys
import tempfile
import time
import types
import unittest

import harness

# A "game" that leaves a child holding its console and error output, prints,
# then prints on standard error and ends with 3, or waits.
GAME = """#!/bin/sh
sleep 60 &
echo $! > holder
echo started
echo "crashed at main+0x10" >&2
[ "$1" = end ] && exit 3
exec sleep 60
"""


class Stopping(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="clodmere-harness-")
        self.program = os.path.join(self.folder, "game.sh")
        with open(self.program, "w") as file:
            file.write(GAME)
        os.chmod(self.program, 0o755)

    def start(self, *args):
        game = harness.Game(types.SimpleNamespace(env=dict(os.environ)), self.program, workdir=self.folder,
                            args=args, font_beside=True)
        game.wait_for_line("started")
        self.addCleanup(self.kill_holder)
        return game

    def kill_holder(self):
        with open(os.path.join(self.folder, "holder")) as file:
            os.kill(int(file.read()), signal.SIGKILL)

    def test_a_game_that_ends_fails_the_wait_at_once_with_its_status_and_errors_and_stops(self):
        game = self.start("end")
        began = time.monotonic()
        with self.assertRaises(harness.HarnessError) as failure:
            game.wait_for_line("never", timeout=60)
        self.assertIn("it ended with status 3", str(failure.exception))
        self.assertIn("crashed at main+0x10", str(failure.exception))
        game.stop()
        self.assertLess(time.monotonic() - began, 2 * harness.ENDED_GRACE + 2)

    def test_a_running_game_is_stopped_though_another_process_holds_its_console(self):
        game = self.start()
        began = time.monotonic()
        game.stop()
        self.assertLess(time.monotonic() - began, harness.ENDED_GRACE + 2)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
