"""Runs a command with DISPLAY set to a private Xvfb, then stops the server.

    run_under_xvfb.py [--screen WxH] COMMAND [ARGS...]

The screen is 1920x1080 unless given. Exits with the command's status.
"""

import subprocess
import sys

from harness import XServer


def main():
    arguments = sys.argv[1:]
    size = (1920, 1080)
    if arguments[:1] == ["--screen"] and len(arguments) > 1:
        size = tuple(int(side) for side in arguments[1].split("x"))
        arguments = arguments[2:]
    if not arguments:
        sys.exit(__doc__)
    xserver = XServer(*size)
    try:
        status = subprocess.run(arguments, env=xserver.env).returncode
    finally:
        xserver.stop()
    sys.exit(status)


if __name__ == "__main__":
    main()
