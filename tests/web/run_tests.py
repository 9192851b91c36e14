"""The browser build's tests: every recorded session through the replay tool
compiled for the browser and run by Node (the same output and world digest
as on Linux), its refusal of --frame, the page's cut font drawing the HUD as
the whole font does, then the page: a new player's game and its picture in
Chromium, Firefox and WebKit (the last two in windows on a private Xvfb),
and in Chromium played further with a keyboard and a mouse, by touch and
with a gamepad.

    run_tests.py --web-build DIR --page DIR --replay TOOL --npm DIR
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
ROOT = os.path.dirname(TESTS)
sys.path.insert(0, os.path.join(TESTS, "e2e"))
from harness import XServer  # noqa: E402 (the window tests' own X server)

# Room for a browser's window round a 1600x1000 view; and the phone of the
# touch test (844x390 page pixels at 3 screen pixels each), where Firefox
# plays as a phone does, its window the whole screen.
SCREEN = (1920, 1200)
PHONE_SCREEN = (2532, 1170)
# Node 20 would otherwise try fetch() on the program's own files.
NODE = ["node", "--no-experimental-fetch"]
TIMEOUT = 900


def run(command, env=None, **options):
    print("+", " ".join(command), flush=True)
    return subprocess.run(command, env=env, timeout=TIMEOUT, **options)


def frame_with_font(replay, font, session):
    """The native replay's last frame of `session`, its HUD drawn with `font`."""
    with tempfile.TemporaryDirectory() as work:
        os.makedirs(os.path.join(work, "data"))
        shutil.copy(font, os.path.join(work, "data", "arial.ttf"))
        run([os.path.abspath(replay), "--session", os.path.abspath(session), "--frame", "frame.png"], cwd=work,
            check=True, capture_output=True)
        with open(os.path.join(work, "frame.png"), "rb") as frame:
            return frame.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web-build", required=True, help="where clodmere-replay.js was built")
    parser.add_argument("--page", required=True, help="the page's folder, dist/clodmere-web")
    parser.add_argument("--replay", required=True, help="the native replay tool")
    parser.add_argument("--npm", required=True, help="where the browser drivers are installed")
    options = parser.parse_args()
    node_tool = os.path.join(options.web_build, "clodmere-replay.js")
    failed = []

    sessions = os.path.join(TESTS, "sessions")
    for session in sorted(os.listdir(sessions)):
        folder = os.path.join(sessions, session)
        if os.path.exists(os.path.join(folder, "script")):
            if run([sys.executable, os.path.join(sessions, "run_session.py"), "--launcher", " ".join(NODE),
                    "--tool", node_tool, folder]).returncode != 0:
                failed.append("session " + session)

    refused = run([*NODE, node_tool, "--seed", "1", "--frame", "frame.png"], input="", capture_output=True, text=True)
    if refused.returncode != 2 or "--frame" not in refused.stderr or refused.stdout:
        failed.append(f"--frame under Node: status {refused.returncode}, {refused.stderr!r}")

    # The page's font is cut to the characters the game draws; it draws them
    # as the whole font does.
    session = os.path.join(sessions, "dig-and-place")
    if frame_with_font(options.replay, os.path.join(options.web_build, "arial.ttf"), session) != \
            frame_with_font(options.replay, os.path.join(ROOT, "data", "arial.ttf"), session):
        failed.append("the page's cut font draws the HUD otherwise than the whole font")

    xserver, phone = XServer(*SCREEN), XServer(*PHONE_SCREEN)
    try:
        env = dict(xserver.env, CLODMERE_PHONE_DISPLAY=phone.display, CLODMERE_WEB=os.path.abspath(options.page),
                   CLODMERE_REPLAY=os.path.abspath(options.replay), CLODMERE_NPM=os.path.abspath(options.npm))
        if run(["node", "--test", "--test-concurrency=1"] +
               [os.path.join(HERE, name) for name in ["engines.test.mjs", "page.test.mjs", "touch.test.mjs",
                                                      "gamepad.test.mjs"]], env=env, cwd=ROOT).returncode != 0:
            failed.append("the page")
    finally:
        xserver.stop()
        phone.stop()
    if failed:
        raise SystemExit("failed in the browser build: " + ", ".join(failed))
    print("The browser build passed its tests.")


if __name__ == "__main__":
    main()
