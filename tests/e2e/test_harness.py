"""The harness itself: a game whose console another process still holds (a
debugger a crash started, under Wine) fails at once and is stopped within
seconds, with what it printed."""

import os
import shutil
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
    def test_a_game_whose_console_another_process_holds_fails_at_once_and_is_stopped(self):
        folder = tempfile.mkdtemp(prefix="clodmere-harness-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        program = os.path.join(folder, "game.sh")
        with open(program, "w") as file:
            file.write(GAME)
        os.chmod(program, 0o755)
        for ending in (True, False):
            game = harness.Game(types.SimpleNamespace(env=dict(os.environ)), program, workdir=folder,
                                args=("end",) if ending else (), font_beside=True)
            game.wait_for_line("started")
            with open(os.path.join(folder, "holder")) as file:
                self.addCleanup(os.kill, int(file.read()), signal.SIGKILL)
            began = time.monotonic()
            if ending:
                with self.assertRaises(harness.HarnessError) as failure:
                    game.wait_for_line("never", timeout=60)
                self.assertIn("it ended with status 3", str(failure.exception))
                self.assertIn("crashed at main+0x10", str(failure.exception))
            game.stop()
            self.assertLess(time.monotonic() - began, 2 * harness.ENDED_GRACE + 2)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
