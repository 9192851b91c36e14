// The whole game by touch alone on a phone, in Chromium's phone emulation
// and in Firefox as a phone (engines.mjs), and on a tablet in Chromium:
// real touch events, several fingers at once, no mouse and no keys. The
// phone's game, recorded, plays natively to the same lines and world.
// WebKit's automation has no touch: a test says so.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {cannot, engineNames, inEngine} from './engines.mjs';
import {
  canvasPixels, doAndSee, downloadSave, expectNativeReplayAlike, grass, keepScreenshot, pixelAt, playerBox,
  recordedInput, same, serve, shownGame, waitFor, waitForLine, waitForPixel,
} from './support.mjs';

const phone = {width: 844, height: 390, density: 3}, tablet = {width: 1180, height: 820, density: 2};
const mobile = {
  isMobile: true, hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
             'Chrome/156.0.0.0 Mobile Safari/537.36',
};
const gold = [255, 255, 0], dug = [0, 0, 0], cellSize = 10;

let server;
before(async () => { server = await serve(); });
after(() => server.close());

function onDevice(engine, {width, height, density}, work) {
  return inEngine(engine, browser => work(browser.page, browser), {width, height},
                  {density, device: mobile, phone: true});
}

// The box of the control named `name`, by its label or its text.
const controlBox = (page, name) => page.evaluate(name => {
  const button = Array.from(document.querySelectorAll('#touch-controls button'))
    .find(button => (button.getAttribute('aria-label') || button.textContent) === name);
  const {x, y, width, height} = button.getBoundingClientRect();
  return {x, y, width, height};
}, name);

async function control(page, name) {
  const box = await controlBox(page, name);
  return [box.x + box.width / 2, box.y + box.height / 2];
}

const isShown = (page, selector) => page.evaluate(selector => {
  const box = document.querySelector(selector).getBoundingClientRect();
  return box.width > 0 && box.height > 0;
}, selector);

const tapGame = async (page, x, y) => page.touchscreen.tap(...(await shownGame(page)).at(x, y));

const tapAndSee = (page, [x, y], line) => doAndSee(page, () => tapGame(page, x, y), line);

// The menu by taps. Full screen where touch is the main pointer is the
// screen at two page pixels a game pixel, and one.
async function startFullScreenByTouch(page, {width, height}, engine = 'chromium') {
  await waitForLine(page, 'Initializing Player');
  await tapAndSee(page, [540, 70], 'Selected Resolution: Fullscreen!');
  await tapAndSee(page, [255, 180], 'Starting to Draw.');
  assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [width / 2 + 1, height / 2 + 1]);
  if (engine === 'firefox')
    cannot(engine, 'grant full screen to a tap its automation makes', 'the request is denied: its window is the ' +
           'whole screen from the start instead, as full screen shows the page');
  else
    await page.waitForFunction(() => document.fullscreenElement !== null);
  await waitFor(async () => (await shownGame(page)).scale === 2, 'two page pixels a game pixel');
}

// On the grass of row 121, the view centred on the player vertically; then
// no control lies over the HUD or over the cells in the player's reach.
async function waitStandingClearOfControls(page) {
  const standing = await waitFor(async () => {
    const image = await canvasPixels(page), box = playerBox(image);
    return box && box[1] === image.height >> 1 && same(pixelAt(image, box[0] + 5, box[3] + 5), grass) && box;
  }, 'the player standing on the grass');
  const {width, height, at} = await shownGame(page);
  const [x, y] = standing;
  const [[, hudTop], [reachLeft, reachTop], [reachRight, reachBottom]] =
    [at(0, height - 60), at(x - 50, y - 50), at(x + 60, y + 60)];
  for (const name of ['Left', 'Right', 'Jump', 'Dirt', 'Grass', 'Stone', 'Gold']) {
    const box = await controlBox(page, name);
    const inReach = box.x < reachRight && box.x + box.width > reachLeft && box.y < reachBottom &&
                    box.y + box.height > reachTop;
    assert.ok(box.y + box.height <= hudTop && !inReach, `${name} is in the way`);
  }
  return {standing, width, height};
}

describe('touch alone', () => {
  for (const engine of engineNames.filter(engine => engine !== 'webkit'))
    test(`${engine}: plays a whole game on a phone, recorded as keys and clicks that play natively the same`,
         async () => {
    await onDevice(engine, phone, async page => {
      const touch = page.fingers();
      await page.goto(server.url + '?record');
      await waitForLine(page, 'Initializing Player');
      // The page is longer than the view, yet a swipe or a double tap on the
      // play area, here beside the menu, neither scrolls nor zooms it.
      const {box} = await shownGame(page);
      assert.ok(box.x > 40 && await page.evaluate(() => document.documentElement.scrollHeight > innerHeight));
      const beside = [20, box.y + box.height - 10];
      await touch.put(1, beside);
      for (let step = 1; step <= 5; step++)
        await touch.move(1, [beside[0], beside[1] - 30 * step]);
      await touch.lift(1);
      await page.touchscreen.tap(...beside);
      await page.touchscreen.tap(...beside);
      assert.deepEqual(await page.evaluate(() => [scrollY, visualViewport.scale]), [0, 1]);
      await startFullScreenByTouch(page, phone, engine);

      const {standing, width, height} = await waitStandingClearOfControls(page);
      const playerLeft = async () => playerBox(await canvasPixels(page))[0];
      // Right, lifted; Left, slid off onto the picture; Right and Jump with
      // two fingers, cancelled by the browser.
      await touch.put(1, await control(page, 'Right'));
      await waitFor(async () => await playerLeft() >= standing[0] + 30, 'the player to walk right');
      await touch.lift(1);
      await touch.put(1, await control(page, 'Left'));
      await waitFor(async () => await playerLeft() <= standing[0] + 10, 'the player to walk left');
      await touch.move(1, (await shownGame(page)).at(200, 60));
      await touch.lift(1);
      await touch.put(1, await control(page, 'Right'));
      await touch.put(2, await control(page, 'Jump'));
      await waitFor(async () => {
        const image = await canvasPixels(page), box = playerBox(image);
        return !same(pixelAt(image, box[0] + 5, box[3] + 5), grass);
      }, 'the player to jump');
      await touch.cancel();

      for (const name of ['Dirt', 'Stone', 'Gold'])
        await page.touchscreen.tap(...await control(page, name));
      await waitForPixel(page, 243, height - 13, gold, 'the marker at Gold');
      await page.touchscreen.tap(...await control(page, 'Grass'));
      await keepScreenshot(page, engine + '-phone-in-play');

      // The grass right of the feet dug, then put back, by the same tap.
      // Where half the width is not a multiple of 10 the tiles are drawn a
      // few pixels off the cells that clicks find, as they always were: the
      // cell dug is looked for beside the tap.
      const feet = (await waitStandingClearOfControls(page)).standing;
      const cell = [feet[0] + 15, feet[3] + 5];
      await tapGame(page, ...cell);
      const dugAt = await waitFor(async () => {
        const image = await canvasPixels(page);
        for (let x = cell[0] - cellSize; x <= cell[0] + cellSize; x++)
          if (same(pixelAt(image, x, cell[1]), dug))
            return [x, cell[1]];
        return null;
      }, 'the cell dug');
      await tapGame(page, ...cell);
      await waitForPixel(page, ...dugAt, grass, 'the cell filled');
      const save = [width - 80, height - 10], load = [width - 10, height - 10];
      await tapAndSee(page, save, 'Saved the world!');
      await tapAndSee(page, load, 'Loaded the world!');
      await tapAndSee(page, save, 'Saved the world!');

      const click = ([x, y], button = 1) => `click ${x} ${y} ${button}`;
      assert.deepEqual(await recordedInput(page), [
        'down 83', 'up 83', 'down 82', 'up 82', 'down 83', 'down 84', 'up 83', 'up 84',
        'down 28', 'up 28', 'down 30', 'up 30', 'down 31', 'up 31', 'down 29', 'up 29',
        click(cell), click(cell, 2), click(save), click(load), click(save),
      ]);
      await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
      await expectNativeReplayAlike(page, await downloadSave(page));

      // Turned upright, the page asks to be turned back; no control shows.
      await (page.setViewportSize ? page.setViewportSize({width: phone.height, height: phone.width})
                                  : page.setViewport({width: phone.height, height: phone.width,
                                                      deviceScaleFactor: phone.density}));
      await page.evaluate(() => scrollTo(0, 0));
      await waitFor(() => isShown(page, '#turn-device'), 'the request to turn the phone');
      assert.ok(!(await isShown(page, '#touch-controls')));
      await keepScreenshot(page, engine + '-phone-upright');
    });
  });

  if (engineNames.includes('webkit'))
    test('webkit: its automation says whether it can touch', async () => {
      await inEngine('webkit', async browser => {
        const page = browser.page;
        await page.goto(server.url);
        await page.evaluate(() => {
          window.pointerTypes = [];
          document.addEventListener('pointerdown', event => window.pointerTypes.push(event.pointerType));
        });
        await page.touchscreen.tap(20, 20);
        const seen = await page.evaluate(() => window.pointerTypes);
        if (!seen.includes('touch'))
          cannot('webkit', 'touch', `its WebDriver makes touch actions into ${seen.join(', ') || 'nothing'}: ` +
                 'the touch game is played in the other engines');
      });
    });

  test('on a tablet: a thumb slides from Left to Right, keys put the controls away and a touch brings them back',
       async () => {
    await onDevice('chromium', tablet, async page => {
      const touch = page.fingers();
      await page.goto(server.url);
      await startFullScreenByTouch(page, tablet);
      const {standing, width, height} = await waitStandingClearOfControls(page);
      await touch.put(1, await control(page, 'Left'));
      await touch.move(1, await control(page, 'Right'));
      await waitFor(async () => playerBox(await canvasPixels(page))[0] >= standing[0] + 20, 'the player to walk right');
      await touch.lift(1);
      await waitFor(() => page.evaluate(() => !document.querySelector('.held')), 'the controls let go');

      await page.keyboard.press('2');
      await waitFor(async () => !(await isShown(page, '#touch-controls')), 'the controls put away');
      await tapAndSee(page, [width - 80, height - 10], 'Saved the world!');
      assert.ok(await isShown(page, '#touch-controls'));
    });
  });
});
