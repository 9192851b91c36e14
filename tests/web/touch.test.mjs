// The whole game by touch alone in Chromium's phone and tablet emulation:
// real touch events, several fingers at once, no mouse and no keys. The
// phone's game, recorded, plays natively to the same lines and world.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {
  consoleLines, decodePng, downloadRecording, downloadSave, grass, launchBrowser, linesAfter, pixelAt, playerBox,
  recordedScript, replayNatively, serve, waitFor, waitForLine, withoutHandles,
} from './support.mjs';

const phone = {viewport: {width: 844, height: 390}, density: 3};
const tablet = {viewport: {width: 1180, height: 820}, density: 2};
const mobile = {
  isMobile: true, hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
             'Chrome/156.0.0.0 Mobile Safari/537.36',
};
const gold = [255, 255, 0], dug = [0, 0, 0];
const menu = {Fullscreen: [540, 70], 'New World': [255, 180]};

let server;
before(async () => { server = await serve(); });
after(() => server.close());

async function onDevice({viewport, density}, work) {
  const browser = await launchBrowser(viewport, density, mobile);
  try {
    await work(browser.page, await browser.context.newCDPSession(browser.page));
  } finally {
    await browser.close();
  }
}

// Where a game pixel is shown on the page, and the picture in game pixels:
// the page's pixel at each game pixel's centre (black past the view's edge).
async function gameToPage(page) {
  const box = await page.locator('#canvas').boundingBox();
  const [width, height] = await page.evaluate(() => [canvas.width, canvas.height]);
  const scale = box.width / width;
  return {width, height, scale, box, at: (x, y) => [box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale]};
}

async function gamePixels(page) {
  const shown = await gameToPage(page);
  const view = page.viewportSize();
  const clip = {x: Math.max(0, shown.box.x), y: Math.max(0, shown.box.y)};
  clip.width = Math.min(view.width, shown.box.x + shown.box.width) - clip.x;
  clip.height = Math.min(view.height, shown.box.y + shown.box.height) - clip.y;
  const image = decodePng(await page.screenshot({clip, scale: 'css'}));
  const rgb = Buffer.alloc(shown.width * shown.height * 3);
  for (let y = 0; y < shown.height; y++)
    for (let x = 0; x < shown.width; x++) {
      const [pageX, pageY] = shown.at(x, y).map(Math.floor);
      if (pageX - clip.x < image.width && pageY - clip.y < image.height)
        pixelAt(image, pageX - clip.x, pageY - clip.y).forEach((value, i) => { rgb[(y * shown.width + x) * 3 + i] = value; });
    }
  return {width: shown.width, height: shown.height, rgb};
}

// Fingers on the screen, each with its own id, through the browser's own
// touch input: every event lists the fingers down after it.
function fingers(devTools) {
  const down = new Map();
  const send = type => devTools.send('Input.dispatchTouchEvent', {type, touchPoints: Array.from(down.values())});
  return {
    put: (id, [x, y]) => { down.set(id, {id, x, y}); return send('touchStart'); },
    move: (id, [x, y]) => { down.set(id, {id, x, y}); return send('touchMove'); },
    lift: id => { down.delete(id); return send('touchEnd'); },
    cancel: () => { down.clear(); return send('touchCancel'); },
  };
}

async function centreOf(page, name) {
  const box = await page.getByRole('button', {name, exact: true}).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

async function tapGame(page, x, y) {
  await page.touchscreen.tap(...(await gameToPage(page)).at(x, y));
}

async function tapAndSee(page, [x, y], line) {
  const seen = (await consoleLines(page)).filter(printed => printed === line).length;
  await tapGame(page, x, y);
  await waitForLine(page, line, seen + 1);
}

// The menu by taps: Fullscreen, then New World. Full screen where touch is
// the main pointer is the screen at two page pixels a game pixel, and one.
async function startFullScreenByTouch(page, {width, height}) {
  await waitForLine(page, 'Initializing Player');
  await tapAndSee(page, menu.Fullscreen, 'Selected Resolution: Fullscreen!');
  await tapGame(page, ...menu['New World']);
  await waitForLine(page, 'Starting to Draw.');
  assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [width / 2 + 1, height / 2 + 1]);
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await waitFor(async () => (await gameToPage(page)).scale === 2, 'two page pixels a game pixel');
}

// Standing on the grass of row 121 with the view centred on it vertically.
async function waitStanding(page) {
  return waitFor(async () => {
    const image = await gamePixels(page);
    const box = playerBox(image);
    return box && box[1] === Math.floor(image.height / 2) &&
           String(pixelAt(image, box[0] + 5, box[3] + 5)) === String(grass) && box;
  }, 'the player standing on the grass');
}

const controlNames = ['Left', 'Right', 'Jump', 'Dirt', 'Grass', 'Stone', 'Gold'];

// No control lies over the HUD or over the cells the player can reach.
async function expectControlsClear(page, player) {
  const shown = await gameToPage(page);
  const toPage = ([left, top, right, bottom]) =>
    [shown.box.x + left * shown.scale, shown.box.y + top * shown.scale,
     shown.box.x + right * shown.scale, shown.box.y + bottom * shown.scale];
  const hud = toPage([0, shown.height - 60, shown.width, shown.height]);
  const reach = toPage([player[0] - 50, player[1] - 50, player[0] + 60, player[1] + 60]);
  for (const name of controlNames) {
    const box = await page.getByRole('button', {name, exact: true}).boundingBox();
    assert.ok(box, name + ' is not shown');
    const overlaps = ([left, top, right, bottom]) =>
      box.x < right && box.x + box.width > left && box.y < bottom && box.y + box.height > top;
    assert.ok(!overlaps(hud) && !overlaps(reach), `${name} at ${JSON.stringify(box)} is in the way`);
  }
}

// With CLODMERE_SCREENSHOTS=DIR, what a player sees at a step, as DIR/NAME.png.
async function keepScreenshot(page, name) {
  if (process.env.CLODMERE_SCREENSHOTS)
    await page.screenshot({path: path.join(process.env.CLODMERE_SCREENSHOTS, name + '.png')});
}

// The recording's lines but its ticks.
const recordedInput = async page => (await recordedScript(page)).split('\n').filter(line => line && !line.startsWith('tick'));

describe('touch alone', () => {
  test('plays a whole game on a phone, recorded as keys and clicks that play natively the same', async () => {
    await onDevice(phone, async (page, devTools) => {
      const touch = fingers(devTools);
      await page.goto(server.url + '?record');
      await waitForLine(page, 'Initializing Player');
      // The page is longer than the view, yet a swipe or a double tap on the
      // play area, here beside the menu, neither scrolls nor zooms it.
      assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > innerHeight));
      const menuBox = (await gameToPage(page)).box;
      assert.ok(menuBox.x > 40);
      const empty = [20, menuBox.y + menuBox.height - 10];
      await touch.put(1, empty);
      for (let step = 1; step <= 5; step++)
        await touch.move(1, [empty[0], empty[1] - 30 * step]);
      await touch.lift(1);
      await page.touchscreen.tap(...empty);
      await page.touchscreen.tap(...empty);
      assert.deepEqual(await page.evaluate(() => [scrollY, visualViewport.scale]), [0, 1]);
      await startFullScreenByTouch(page, phone.viewport);

      const standing = await waitStanding(page);
      await expectControlsClear(page, standing);
      const playerLeft = async () => playerBox(await gamePixels(page))[0];
      // Right, lifted; Left, slid off onto the picture.
      await touch.put(1, await centreOf(page, 'Right'));
      await waitFor(async () => await playerLeft() >= standing[0] + 30, 'the player to walk right');
      await touch.lift(1);
      await touch.put(1, await centreOf(page, 'Left'));
      await waitFor(async () => await playerLeft() <= standing[0] + 10, 'the player to walk left');
      await touch.move(1, (await gameToPage(page)).at(200, 60));
      await touch.lift(1);
      // Walking and jumping with two fingers, both cancelled by the browser.
      await touch.put(1, await centreOf(page, 'Right'));
      await touch.put(2, await centreOf(page, 'Jump'));
      await waitFor(async () => {
        const image = await gamePixels(page);
        const box = playerBox(image);
        return String(pixelAt(image, box[0] + 5, box[3] + 5)) !== String(grass);
      }, 'the player to jump');
      await touch.cancel();

      for (const name of ['Dirt', 'Stone', 'Gold'])
        await page.touchscreen.tap(...await centreOf(page, name));
      const height = (await gameToPage(page)).height;
      await waitFor(async () => String(pixelAt(await gamePixels(page), 243, height - 13)) === String(gold),
                    'the marker at Gold');
      await page.touchscreen.tap(...await centreOf(page, 'Grass'));
      await keepScreenshot(page, 'phone-in-play');

      // The grass right of the feet dug, then put back, by the same tap.
      const feet = await waitStanding(page);
      const cell = [feet[0] + 15, feet[3] + 5];
      await tapGame(page, ...cell);
      await waitFor(async () => String(pixelAt(await gamePixels(page), ...cell)) === String(dug), 'the cell dug');
      await tapGame(page, ...cell);
      await waitFor(async () => String(pixelAt(await gamePixels(page), ...cell)) === String(grass), 'the grass back');

      const width = (await gameToPage(page)).width;
      await tapAndSee(page, [width - 80, height - 10], 'Saved the world!');
      await tapAndSee(page, [width - 10, height - 10], 'Loaded the world!');
      await tapAndSee(page, [width - 80, height - 10], 'Saved the world!');

      const click = ([x, y], button) => `click ${x} ${y} ${button}`;
      assert.deepEqual(await recordedInput(page), [
        'down 83', 'up 83', 'down 82', 'up 82', 'down 83', 'down 84', 'up 83', 'up 84',
        'down 28', 'up 28', 'down 30', 'up 30', 'down 31', 'up 31', 'down 29', 'up 29',
        click(cell, 1), click(cell, 2), click([width - 80, height - 10], 1), click([width - 10, height - 10], 1),
        click([width - 80, height - 10], 1),
      ]);

      await page.evaluate(() => document.exitFullscreen());
      await page.waitForFunction(() => document.fullscreenElement === null);
      const saved = await downloadSave(page);
      const recording = await downloadRecording(page);
      try {
        const native = replayNatively(recording.session);
        assert.deepEqual(native.lines.slice(1, -1), linesAfter(await consoleLines(page), 'Starting to Draw.'));
        assert.deepEqual(withoutHandles(native.world), withoutHandles(saved));
      } finally {
        fs.rmSync(recording.folder, {recursive: true, force: true});
      }

      // Turned upright, the page asks to be turned back; no control shows.
      await page.setViewportSize({width: phone.viewport.height, height: phone.viewport.width});
      await page.evaluate(() => scrollTo(0, 0));
      await waitFor(() => page.locator('#turn-device').isVisible(), 'the request to turn the phone');
      assert.ok(!(await page.locator('#touch-controls').isVisible()));
      await keepScreenshot(page, 'phone-upright');
    });
  });

  test('on a tablet: a thumb slides from Left to Right, keys put the controls away and a touch brings them back',
       async () => {
    await onDevice(tablet, async (page, devTools) => {
      const touch = fingers(devTools);
      await page.goto(server.url);
      await startFullScreenByTouch(page, tablet.viewport);
      const standing = await waitStanding(page);
      await expectControlsClear(page, standing);

      await touch.put(1, await centreOf(page, 'Left'));
      await touch.move(1, await centreOf(page, 'Right'));
      await waitFor(async () => playerBox(await gamePixels(page))[0] >= standing[0] + 20, 'the player to walk right');
      await touch.lift(1);
      await waitFor(async () => page.evaluate(() => document.querySelectorAll('.held').length === 0),
                    'the controls let go');

      const controls = page.locator('#touch-controls');
      await page.keyboard.press('2');
      await waitFor(async () => !(await controls.isVisible()), 'the controls put away');
      const {width, height} = await gameToPage(page);
      await tapAndSee(page, [width - 80, height - 10], 'Saved the world!');
      assert.ok(await controls.isVisible());
    });
  });
});
