// A whole game with a gamepad alone, and a game of the pad and the keyboard
// together: the pad is the page's own stand-in for navigator.getGamepads,
// in the standard mapping, plugged in and out with the browser's events,
// beside one whose layout the browser does not know. Each recording plays
// natively the same.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {
  canvasPixels, doAndSee, downloadSave, expectNativeReplayAlike, grass, keepScreenshot, launchBrowser, pixelAt,
  playerBox, recordedInput, recordedScript, same, serve, waitFor, waitForLine, waitForPixel,
} from './support.mjs';

const button = {a: 0, lb: 4, rb: 5, lt: 6, rt: 7, up: 12, down: 13, left: 14, right: 15};
const axis = {leftX: 0, rightX: 2, rightY: 3};

let server;
before(async () => { server = await serve(); });
after(() => server.close());

// The stand-in pad, before the page loads. Each change of it is done once
// the page has read the pad after it; a flick of a stick lasts one reading.
function fakePad() {
  const pad = {index: 0, id: 'Stand-in pad (STANDARD GAMEPAD)', mapping: 'standard', connected: true, timestamp: 0,
               buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
               axes: [0, 0, 0, 0]};
  // A second pad whose layout the browser does not know: its triggers rest
  // at -1 and its first button is held.
  const other = {index: 1, id: 'Unknown pad', mapping: '', connected: true, timestamp: 0,
                 buttons: Array.from({length: 12}, (_, i) => ({pressed: i === 0, touched: i === 0, value: +(i === 0)})),
                 axes: [0, 0, -1, 0, 0, -1]};
  let pads = [null, null, null, null], afterReading = [];
  navigator.getGamepads = () => {
    const read = pads.map(shown => shown && {...shown, buttons: shown.buttons.slice(), axes: shown.axes.slice()});
    const then = afterReading;
    afterReading = [];
    then.forEach(next => next());
    return read;
  };
  const announce = type => window.dispatchEvent(Object.assign(new Event(type), {gamepad: pad}));
  const read = () => new Promise(resolve => afterReading.push(resolve));
  window.pad = {
    plug: () => { pad.connected = true; pads = [pad, pads[1], null, null]; announce('gamepadconnected'); },
    plugOther: () => {
      pads = [pads[0], other, null, null];
      window.dispatchEvent(Object.assign(new Event('gamepadconnected'), {gamepad: other}));
    },
    other: (index, value) => {
      other.buttons[index] = {pressed: value > 0.5, touched: value > 0, value};
      return read();
    },
    // Plugged in again, it comes back at rest.
    unplug: () => {
      pad.connected = false;
      pads = [null, pads[1], null, null];
      pad.axes.fill(0);
      announce('gamepaddisconnected');
    },
    button: (index, value) => {
      pad.buttons[index] = {pressed: value > 0.5, touched: value > 0, value};
      return read();
    },
    axis: (index, value) => { pad.axes[index] = value; return read(); },
    flick: async (index, value) => {
      await window.pad.axis(index, value);
      await window.pad.axis(index, 0);
    },
  };
}

const setPad = (page, kind, index, value) =>
  page.evaluate(([kind, index, value]) => window.pad[kind](index, value), [kind, index, value]);

async function press(page, index) {
  await setPad(page, 'button', index, 1);
  await setPad(page, 'button', index, 0);
}

// The top left corner of the cell the aim cursor frames, from the white
// of its frame (the HUD's white texts lie left of x 1000): looked for near
// `target` first. None while the cursor is hidden.
function cursorCell(image, target) {
  for (const near of [160, Infinity]) {
    let left = Infinity, top = Infinity;
    for (let y = Math.max(0, target[1] - near); y < Math.min(image.height, target[1] + near); y++)
      for (let x = Math.max(0, target[0] - near); x < Math.min(image.width, target[0] + near); x++)
        if ((y < image.height - 60 || x > 1000) && same(pixelAt(image, x, y), [255, 255, 255])) {
          left = Math.min(left, x);
          top = Math.min(top, y);
        }
    if (left < Infinity)
      return [left + 2, top + 2];
  }
  return null;
}

// The right stick moves the cursor onto the cell drawn at `target`: held
// to the end while far, flicked a slot at a time when near.
async function aimAt(page, target) {
  await waitFor(async () => {
    const cursor = cursorCell(await canvasPixels(page), target);
    if (!cursor) { // a plugged pad's first move shows it
      await setPad(page, 'flick', axis.rightX, 0.7);
      return false;
    }
    const gaps = cursor.map((at, i) => (target[i] - at) / 10);
    const far = gaps.some(gap => Math.abs(gap) > 10);
    for (const [i, gap] of gaps.entries())
      await setPad(page, 'axis', axis.rightX + i, far ? Math.sign(gap) : 0);
    if (!far)
      for (const [i, gap] of gaps.entries())
        if (gap)
          await setPad(page, 'flick', axis.rightX + i, 0.7 * Math.sign(gap));
    return gaps.every(gap => gap === 0);
  }, 'the cursor on the cell at ' + target);
}

async function holdUntil(page, kind, index, value, condition, what) {
  await setPad(page, kind, index, value);
  await waitFor(condition, what);
  await setPad(page, kind, index, 0);
}

const pressAndSee = (page, index, line) => doAndSee(page, () => press(page, index), line);

// The page with the stand-in pads, recording, once the game listens.
async function recordingWithPads(page) {
  await page.addInitScript(fakePad);
  await page.goto(server.url + '?record');
  await waitForLine(page, 'Initializing Player');
}

// In the menu: the first press shows the cursor on New World; up goes to
// 1440x900, which A chooses; down goes back to New World.
async function choose1440x900(page) {
  await press(page, button.a);
  await press(page, button.up);
  await pressAndSee(page, button.a, 'Selected Resolution: 1440x900!');
  await press(page, button.down);
}

test('a gamepad alone plays a whole game, hot-plugged, and its recording plays natively the same', async () => {
  const browser = await launchBrowser();
  try {
    const page = browser.page;
    await recordingWithPads(page);
    await page.evaluate(() => window.pad.plug());
    await choose1440x900(page);
    await pressAndSee(page, button.rt, 'Starting to Draw.');

    const standingAt = async () => waitFor(async () => {
      const image = await canvasPixels(page), box = playerBox(image);
      return box && box[1] === 450 && same(pixelAt(image, box[0] + 5, 475), grass) && box;
    }, 'the player standing on the grass');
    const start = await standingAt();
    const playerLeft = async () => playerBox(await canvasPixels(page))[0];
    await holdUntil(page, 'axis', axis.leftX, 1, async () => await playerLeft() >= start[0] + 30, 'walking right');
    await holdUntil(page, 'button', button.left, 1, async () => await playerLeft() <= start[0] + 10, 'walking left');
    await holdUntil(page, 'button', button.a, 1, async () => {
      const image = await canvasPixels(page);
      return !same(pixelAt(image, playerBox(image)[0] + 5, 475), grass);
    }, 'a jump');
    // Each block: Grass, Stone, Gold, then back to Grass.
    for (let i = 0; i < 3; i++)
      await press(page, button.rb);
    await waitForPixel(page, 243, 900 - 13, [255, 255, 0], 'Gold chosen');
    await press(page, button.lb);
    await press(page, button.lb);

    // The cursor shows on the player; the grass right of its feet, dug,
    // then filled again.
    const feet = await standingAt();
    const cell = [feet[0] + 15, 475];
    await aimAt(page, [Math.floor(cell[0] / 10) * 10, 470]);
    const shown = await page.locator('#canvas').boundingBox();
    await keepScreenshot(page, 'gamepad-cursor',
                         {x: shown.x + Math.max(0, feet[0] - 100), y: shown.y + 370, width: 240, height: 150});
    for (const [trigger, colour] of [[button.rt, [0, 0, 0]], [button.lt, grass]]) {
      await press(page, trigger);
      await waitForPixel(page, ...cell, colour, 'the cell dug or filled');
    }

    // Unplugged while walking, the pad lets go; plugged in again, it plays on.
    await setPad(page, 'axis', axis.leftX, -1);
    await waitFor(async () => (await recordedScript(page)).includes('down 82'), 'walking left');
    await page.evaluate(() => window.pad.unplug());
    await waitFor(async () => (await recordedScript(page)).endsWith('up 82\n'), 'the unplugged pad letting go');
    await page.evaluate(() => window.pad.plug());
    await aimAt(page, [1370, 890]);
    await pressAndSee(page, button.rt, 'Saved the world!');
    await aimAt(page, [1430, 890]);
    await pressAndSee(page, button.rt, 'Loaded the world!');

    assert.deepEqual(await recordedInput(page), [
      'down 83', 'up 83', 'down 82', 'up 82', 'down 84', 'up 84', 'down 29', 'up 29', 'down 30', 'up 30',
      'down 31', 'up 31', 'down 30', 'up 30', 'down 29', 'up 29',
      `click ${Math.floor(cell[0] / 10) * 10 + 5} 475 1`, `click ${Math.floor(cell[0] / 10) * 10 + 5} 475 2`,
      'down 82', 'up 82', 'click 1375 895 1', 'click 1435 895 1',
    ]);
    await expectNativeReplayAlike(page, await downloadSave(page));
  } finally {
    await browser.close();
  }
});

test('a pad and the keyboard together, the focus lost with the stick held, a trigger confirming the menu, ' +
     'and a pad of unknown layout that does nothing', async () => {
  const browser = await launchBrowser();
  try {
    const page = browser.page;
    await recordingWithPads(page);
    await page.evaluate(() => window.pad.plugOther());
    await waitForLine(page, "Pad 2's layout is unknown, so it does nothing: this browser does not know its layout; " +
                            'a browser that does gives it the standard mapping');
    await page.evaluate(() => window.pad.plug());
    await choose1440x900(page);
    // The analogue trigger confirms, and coming back crosses the play's
    // click mark: no click.
    await doAndSee(page, () => setPad(page, 'button', button.rt, 1), 'Starting to Draw.');
    for (const value of [0.8, 0.6, 0.45, 0.2, 0])
      await setPad(page, 'button', button.rt, value);

    const playerLeft = async () => {
      const image = await canvasPixels(page), box = playerBox(image);
      return box && box[1] === 450 && same(pixelAt(image, box[0] + 5, 475), grass) && box[0];
    };
    const start = await waitFor(playerLeft, 'the player standing on the grass');
    // The stick walks; D pressed and let go meanwhile does not stop it.
    await setPad(page, 'axis', axis.leftX, 1);
    await waitFor(async () => await playerLeft() >= start + 20, 'walking right');
    await page.keyboard.down('d');
    await page.keyboard.up('d');
    const afterKey = await playerLeft();
    await waitFor(async () => await playerLeft() >= afterKey + 20, 'walking on after D');
    // The focus goes: the player stops. It comes back with the stick still
    // pushed: the player walks on. The unknown pad's buttons, meanwhile, do
    // nothing.
    await page.evaluate(() => document.getElementById('canvas').blur());
    await waitFor(async () => String(await recordedInput(page)) === 'down 83,up 83', 'the focus lost');
    for (const index of [0, 7, 9])
      await page.evaluate(([index, value]) => window.pad.other(index, value), [index, 1]);
    await page.evaluate(() => document.getElementById('canvas').focus());
    const back = await waitFor(async () => (await recordedInput(page)).length === 3 && await playerLeft(),
                               'the focus back');
    await waitFor(async () => await playerLeft() >= back + 20, 'walking on with the focus back');
    await setPad(page, 'axis', axis.leftX, 0);
    await page.evaluate(() => window.pad.other(0, 0));
    await aimAt(page, [1370, 890]);
    await pressAndSee(page, button.rt, 'Saved the world!');

    assert.deepEqual(await recordedInput(page), ['down 83', 'up 83', 'down 83', 'up 83', 'click 1375 895 1']);
    await expectNativeReplayAlike(page, await downloadSave(page));
  } finally {
    await browser.close();
  }
});
