// The page as a new player meets it in each browser engine, Chromium,
// Firefox and WebKit (CLODMERE_ENGINES names fewer): the menu, a whole
// recorded game that plays natively the same, the saved world after the
// browser is closed and opened again, a save uploaded and a game begun
// from it, offline play after one visit; and the same picture as
// Chromium's, the menu and the last frame of a recorded session.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, describe, test} from 'node:test';

import {engineNames, inEngine} from './engines.mjs';
import {
  canvasPixels, clickAndSee, consoleLines, downloadSave, expectNativeReplayAlike, gameTitle, linesAfter, pixelAt,
  playAWhile, replayNatively, saveButton, serve, startGame, upload, waitFor, waitForLine, waitForPixel,
  withoutHandles,
} from './support.mjs';

const face = [165, 165, 165];
const firstEvent = 'Starting to Draw.';
const viewport = {width: 1600, height: 1000};
const session = 'dig-and-place';
const sessionEnd = fs.readFileSync(path.join('tests/sessions', session, 'expected-stdout'), 'utf8').split('\n')
  .slice(1, -2);

// The pictures of the first engine, which the others must show alike.
const pictures = new Map();

// Where two pictures differ: how many pixels, by how much at most in one
// channel, and the box round them.
function difference(shown, reference) {
  assert.deepEqual([shown.width, shown.height], [reference.width, reference.height]);
  let count = 0, most = 0, box = null;
  for (let y = 0; y < shown.height; y++)
    for (let x = 0; x < shown.width; x++) {
      const [a, b] = [pixelAt(shown, x, y), pixelAt(reference, x, y)];
      const channel = Math.max(...a.map((value, i) => Math.abs(value - b[i])));
      if (channel) {
        count++;
        most = Math.max(most, channel);
        box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)]
                  : [x, y, x, y];
      }
    }
  return {count, most, box};
}

function expectSamePicture(engine, name, shown) {
  if (!pictures.has(name)) {
    pictures.set(name, {engine, shown});
    return;
  }
  const reference = pictures.get(name);
  const {count, most, box} = difference(shown, reference.shown);
  if (count)
    console.log(`${engine}: ${name}: ${count} pixels differ from ${reference.engine}'s, by ${most} at most in a ` +
                `channel, within ${box}`);
  assert.ok(most <= 1, `${engine}'s ${name} differs from ${reference.engine}'s by ${most} in a channel`);
}

// A world where the player has just landed on the grass, as the native
// game saves it.
function landedWorld() {
  const start = fs.mkdtempSync(path.join(os.tmpdir(), 'clodmere-landed-'));
  try {
    fs.writeFileSync(path.join(start, 'args'), '--seed 42\n');
    fs.writeFileSync(path.join(start, 'script'), 'tick 465\n');
    return replayNatively(start).world;
  } finally {
    fs.rmSync(start, {recursive: true, force: true});
  }
}

// Firefox's answer to its question, as a player's, by its testing switch.
const answerAllow = {'dom.storageManager.prompt.testing': true, 'dom.storageManager.prompt.testing.allow': true};

// What the page says of the browser keeping the saved world, once it says
// anything; while the browser asks the player, when `asking`.
async function protectionLine(page, asking = false) {
  await page.waitForFunction(asking => {
    const line = document.getElementById('protection').textContent;
    return asking ? line.includes('is asking you') : line !== '';
  }, asking);
  return page.evaluate(() => document.getElementById('protection').textContent);
}

async function startRecording(page) {
  await page.click('#record');
  await page.waitForFunction(() => location.search === '?record' && typeof Module === 'object');
}

// A right click, where the engine's automation gives the game one.
function rightClickOf(browser) {
  if (browser.engine !== 'webkit')
    return undefined;
  browser.cannot('right-click', 'its WebDriver lets go of the right button as the left one, so the game\'s right ' +
                 'button stays held: the page is given the right button\'s events itself');
  return (x, y) => browser.page.evaluate(([x, y]) => {
    const box = canvas.getBoundingClientRect(), scale = box.width / canvas.width;
    const at = {clientX: box.x + (x + 0.5) * scale, clientY: box.y + (y + 0.5) * scale, button: 2, buttons: 2,
                bubbles: true, cancelable: true};
    for (const type of ['mousedown', 'mouseup'])
      canvas.dispatchEvent(new MouseEvent(type, type === 'mouseup' ? {...at, buttons: 0} : at));
  }, [x, y]);
}

for (const engine of engineNames)
  describe(engine, () => {
    test('a new player\'s game: recorded and played natively the same, kept across a restart of the browser, ' +
         'begun again from an uploaded save, and played offline after one visit; the picture of the others', async () => {
      const server = await serve();
      try {
        await inEngine(engine, async browser => {
          let page = browser.page;
          // A recorded session's last frame stays.
          await page.goto(`${server.url}?play=${session}`);
          await waitForLine(page, sessionEnd.at(-1), sessionEnd.filter(line => line === sessionEnd.at(-1)).length);
          expectSamePicture(engine, 'the last frame of ' + session, await waitFor(async () => {
            const [first, second] = [await canvasPixels(page), await canvasPixels(page)];
            return first.rgb.equals(second.rgb) && first;
          }, 'the last frame'));

          await page.goto(server.url);
          await waitForLine(page, 'Initializing Player');
          await waitForPixel(page, 60, 60, face, 'the menu drawn');
          assert.equal(await page.title(), gameTitle);
          assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [640, 240]);
          expectSamePicture(engine, 'the start menu', await canvasPixels(page));

          await startRecording(page);
          await startGame(page, ['1440x900', 'New World']);
          assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [1440, 900]);
          const saved = await playAWhile(page, rightClickOf(browser));
          const files = await expectNativeReplayAlike(page, saved);
          assert.deepEqual(Object.keys(files).sort(), ['args', 'script']);
          // The first Save asked the browser to keep the site's storage:
          // Firefox asks the player, and the page says what it asks.
          console.log(`${engine}, asked to keep the saved world: ${await protectionLine(page, engine === 'firefox')}`);

          // The browser closed and opened again keeps the slot. Firefox
          // answers its question this time as a player who allows it.
          if (!await browser.restart(answerAllow))
            browser.cannot('keep a site\'s storage when opened again', 'each WebDriver session of its browser ' +
                           'starts with empty storage: the page is loaded again instead');
          page = browser.page;
          await page.goto(server.url);
          await startGame(page, ['Load World']);
          assert.deepEqual(linesAfter(await consoleLines(page), 'Loading a saved world', firstEvent),
                           ['Loaded the world!']);
          await clickAndSee(page, saveButton, 'Saved the world!');
          assert.deepEqual(withoutHandles(await downloadSave(page)), withoutHandles(saved));
          if (engine === 'firefox')
            assert.match(await protectionLine(page), /^(You allowed it: t|T)he browser keeps your saved world/);

          const landed = landedWorld();
          await page.goto(server.url);
          await waitForLine(page, 'Initializing Player');
          await upload(page, '#upload', 'ClodmereSave.wld', landed);
          await page.waitForFunction(() => document.getElementById('status').textContent.includes('in the save slot'));
          await startRecording(page);
          await startGame(page, ['Load World']);
          const fromLanded = await playAWhile(page, rightClickOf(browser));
          const begun = await expectNativeReplayAlike(page, fromLanded);
          assert.equal(begun.args.toString(), '--screen 1440x900 --world start.wld\n');
          assert.deepEqual(begun['start.wld'], landed);

          // Offline: the site is gone, the page and the slot are not.
          await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
          server.close();
          await page.goto(server.url);
          await startGame(page, ['Load World']);
          assert.ok((await consoleLines(page)).includes('Loaded the world!'));
          await clickAndSee(page, saveButton, 'Saved the world!');
          assert.deepEqual(withoutHandles(await downloadSave(page)), withoutHandles(fromLanded));
        }, viewport);
      } finally {
        server.close();
      }
    });
  });

after(() => {
  if (pictures.size && engineNames.length < 2)
    console.log(`only ${engineNames[0]} ran: its pictures were compared with no other engine's`);
});
