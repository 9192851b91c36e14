"""The game's window on real desktops: inside the work area a panel leaves,
scaled down on a small screen, doubled on a high-density one, refitted when
the window manager imposes its own size. The game keeps the size chosen in
the menu, and a click lands on the game pixel shown under the pointer."""

import subprocess
import time
import unittest

from harness import (LAUNCHER, START_WINDOW, Game, XServer, find_colour_box, start_game, test_main, wait_until,
                     wine_major_version)

GAME = None
DATA = None

FACE, PLAYER = (165, 165, 165), (0, 125, 125)
SIZES = {"1200x700": (1200, 700), "1440x900": (1440, 900), "1680x1050": (1680, 1050)}


class ScreenChecks(unittest.TestCase):
    """What every desktop's tests look at: where the window is and what a
    click where a face is shown does."""
    def play(self, xserver, choice, imposed=False, args=()):
        game = Game(xserver, GAME, data_dir=DATA, args=args)
        self.addCleanup(game.stop)
        # An imposed size is the start window's too, its menu in its corner.
        window = start_game(xserver, game, [choice, "New World"], size=None,
                            start_size=None if imposed else START_WINDOW)
        xserver.origin = (0, 0)  # from here on, clicks and pictures are the whole screen's
        return game, window

    def shown_at(self, xserver, window, game_size, x, y):
        """The screen pixel at the middle of game pixel (x, y): the picture is
        centred, at the desktop's scale of 1 or as large as fits below it;
        full screen, a pixel larger than the window, from its corner."""
        left, top, width, height = xserver.window_geometry(window)
        whole = max(1, width // (game_size[0] - 1))
        if game_size == (width // whole + 1, height // whole + 1):
            return left + x * whole + whole // 2, top + y * whole + whole // 2
        scale = min(1, width / game_size[0], height / game_size[1])
        shown = (round(game_size[0] * scale), round(game_size[1] * scale))
        return (left + (width - shown[0]) // 2 + int((2 * x + 1) * shown[0] // (2 * game_size[0])),
                top + (height - shown[1]) // 2 + int((2 * y + 1) * shown[1] // (2 * game_size[1])))

    def assert_inside_work_area(self, xserver, window):
        """The window, frame included, comes to rest inside the work area:
        the window manager moves it there a moment after it opens."""
        area = xserver.work_area() or (0, 0, *xserver.size)

        def outer():
            left, top, width, height = xserver.window_geometry(window)
            frame_left, frame_right, frame_top, frame_bottom = xserver.frame_extents(window)
            return left - frame_left, top - frame_top, left + width + frame_right, top + height + frame_bottom

        def inside():
            box = outer()
            return box[0] >= area[0] and box[1] >= area[1] and box[2] <= area[0] + area[2] and \
                box[3] <= area[1] + area[3]
        try:
            wait_until(inside, 10, "the window inside the work area")
        except AssertionError:
            self.fail(f"the window's outer box {outer()} is not inside the work area {area}")

    def save_and_load_where_shown(self, xserver, game, window, game_size):
        """The Save and Load faces are on the screen, uncovered, and a click
        on each where it is shown does what it says."""
        width, height = game_size
        save = self.shown_at(xserver, window, game_size, width - 80, height - 10)
        load = self.shown_at(xserver, window, game_size, width - 10, height - 10)
        # The faces' top left corners, clear of their labels.
        faces = [self.shown_at(xserver, window, game_size, width - right, height - 23) for right in (98, 38)]
        wait_until(lambda: all(xserver.screenshot().getpixel(face) == FACE for face in faces), 20,
                   "the Save and Load faces shown")
        xserver.click(*save)
        game.wait_for_line("Saved the world!")
        xserver.click(*load)
        game.wait_for_line("Loaded the world!")

    def close(self, xserver, game, window):
        xserver.close_window(window)
        self.assertEqual(game.wait_for_exit(), 0, game.lines + game.errors)


class Desktops(ScreenChecks):
    """X11 desktops: window managers, a panel, the desktop's Xft.dpi."""
    def setUp(self):
        if LAUNCHER:
            self.skipTest("X11 desktops: the Windows release's own rules are tested below")

    def desktop(self, size=(1920, 1080), window_manager="openbox", panel=40, dpi=None):
        xserver = XServer(*size)
        self.addCleanup(xserver.stop)
        if dpi:
            xserver.set_desktop_dpi(dpi)
        xserver.start_desktop(window_manager, panel)
        return xserver

    def test_every_choice_fits_a_desktop_with_a_panel(self):
        xserver = self.desktop()
        for choice, game_size in [*SIZES.items(), ("Fullscreen", (1921, 1081))]:
            with self.subTest(choice):
                game, window = self.play(xserver, choice)
                if choice == "Fullscreen":
                    self.assertEqual(xserver.window_geometry(window), (0, 0, 1920, 1080))
                else:
                    self.assert_inside_work_area(xserver, window)
                    self.assertEqual(xserver.window_size(window) == game_size, choice != "1680x1050")
                self.save_and_load_where_shown(xserver, game, window, game_size)
                self.close(xserver, game, window)

    def test_a_small_laptop_shows_the_largest_size_scaled_down(self):
        xserver = self.desktop((1366, 768))
        game, window = self.play(xserver, "1680x1050")
        self.assert_inside_work_area(xserver, window)
        self.assertLess(xserver.window_size(window)[1], 1050)
        self.save_and_load_where_shown(xserver, game, window, (1680, 1050))
        self.close(xserver, game, window)

    def test_a_handheld_plays_full_screen_at_a_scale_set_by_hand(self):
        """A 1280x800 handheld with `--scale 2`: the full-screen game is half
        the screen and one, 641x401, each game pixel two screen pixels."""
        xserver = self.desktop((1280, 800), panel=0)
        game, window = self.play(xserver, "Fullscreen", args=["--scale", "2"])
        self.assertEqual(xserver.window_geometry(window), (0, 0, 1280, 800))
        self.save_and_load_where_shown(xserver, game, window, (641, 401))
        self.close(xserver, game, window)

    def test_a_high_density_screen_doubles_the_picture_and_a_click_digs_the_block_under_it(self):
        xserver = self.desktop((3840, 2160), dpi=192)
        game, window = self.play(xserver, "1200x700")
        left, top, width, height = xserver.window_geometry(window)
        self.assertEqual((width, height), (2400, 1400))
        world = (left, top, left + width, top + height - 2 * 60)  # above the HUD's strip

        seen = [None, 0]  # the window's picture, and since when

        def settled():  # the HUD's Player Y still for a second: landed
            picture = xserver.screenshot().crop((left, top, left + width, top + height)).tobytes()
            if picture != seen[0]:
                seen[:] = [picture, time.monotonic()]
            return time.monotonic() - seen[1] > 1
        wait_until(settled, 30, "the player landed")
        player = find_colour_box(xserver.screenshot(), PLAYER, world)
        before = xserver.screenshot()
        # Half a block right of the feet and half a block down: the ground beside them.
        click = (player[2] + 10, player[3] + 10)
        xserver.click(*click)
        changed = wait_until(lambda: find_changed(before, xserver.screenshot(), world), 20, "the block dug")
        self.assertEqual((changed[2] - changed[0], changed[3] - changed[1]), (20, 20))
        self.assertTrue(changed[0] <= click[0] < changed[2] and changed[1] <= click[1] < changed[3])
        self.close(xserver, game, window)

    def test_a_size_the_window_manager_imposes_is_refitted(self):
        xserver = self.desktop(window_manager="matchbox-window-manager", panel=0)
        game, window = self.play(xserver, "1440x900", imposed=True)
        wait_until(lambda: xserver.window_size(window) != (1440, 900), 20, "the imposed size")
        self.save_and_load_where_shown(xserver, game, window, (1440, 900))
        self.close(xserver, game, window)


class WindowsDisplayScale(ScreenChecks):
    """The Windows release at 150 %: the DPI from Wine's registry, the work
    area the whole screen (Wine takes it from the X server its session
    started on, which has no panel)."""
    def setUp(self):
        if not LAUNCHER:
            self.skipTest("the Windows display scale: under Wine")
        if wine_major_version() >= 10:
            # Seen with Wine 10.0 at 144 DPI and no window manager: the X
            # window is 13 pixels taller than the window's inside, the
            # title bar measured at one DPI and the frame at the other, so
            # nothing is where Windows would put it. Wine 8 runs this.
            self.skipTest("Wine 10 places windows at 144 DPI 13 pixels apart from their inside")
        self.set_dpi(144)
        self.addCleanup(self.set_dpi, 96)

    def set_dpi(self, dpi):
        subprocess.run([*LAUNCHER, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                        "/d", str(dpi), "/f"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)

    def test_150_percent_shows_whole_pixels_inside_the_work_area(self):
        xserver = XServer()
        self.addCleanup(xserver.stop)
        for choice, game_size in SIZES.items():
            with self.subTest(choice):
                game, window = self.play(xserver, choice)
                self.assert_inside_work_area(xserver, window)
                # 1.5 comes down to a whole 1: the game's own pixels where
                # they fit, the largest size below 1 where they do not.
                self.assertEqual(xserver.window_size(window) == game_size, choice != "1680x1050")
                if choice == "1680x1050":
                    self.save_and_load_where_shown(xserver, game, window, game_size)
                self.close(xserver, game, window)


def find_changed(before, after, region):
    """The box of the pixels that differ between two pictures in a region."""
    from PIL import ImageChops
    box = ImageChops.difference(before.crop(region), after.crop(region)).getbbox()
    return box and (box[0] + region[0], box[1] + region[1], box[2] + region[0], box[3] + region[1])


if __name__ == "__main__":
    test_main(globals())
