// What the browser tests share: the page served on the loopback address,
// headless Chromium driven by playwright-core, waits on what the page shows
// or prints, the canvas's pixels, and the native replay tool.
//
// The environment names what is tested:
//   CLODMERE_WEB     the page's folder (dist/clodmere-web)
//   CLODMERE_REPLAY  the native replay tool
//   CLODMERE_NPM     the folder where playwright-core is installed
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

export const webFolder = path.resolve(process.env.CLODMERE_WEB || 'dist/clodmere-web');
export const replayTool = path.resolve(process.env.CLODMERE_REPLAY || 'build/clodmere-replay');
const npm = createRequire(path.resolve(process.env.CLODMERE_NPM || 'build-web/npm') + '/');
const {chromium} = npm('playwright-core');
export const fflate = npm('fflate');

export const gameTitle = 'Clodmere 0.68 - Since because pickles';
export const saveSize = 9677080;
const timeoutMilliseconds = 60000;

// Chromium as the machine has it: never a downloaded browser, WebGL on the
// CPU, and none of the background traffic that a closed network refuses.
const chromiumArguments = [
  '--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic',
];

const contentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// What game hosts send compressed.
const gzippedTypes = new Set(['.html', '.js', '.css', '.wasm', '.json', '.webmanifest', '.data']);

// A static server for `root` on 127.0.0.1, on a free port unless given;
// with `gzip`, compressing what a game host compresses for browsers that
// take it.
export async function serve(root = webFolder, port = 0, {gzip = false} = {}) {
  const compressed = new Map();
  const server = http.createServer((request, response) => {
    let file = path.join(root, decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    if (!file.startsWith(root)) {
      response.writeHead(403);
      response.end();
      return;
    }
    if (file.endsWith(path.sep))
      file = path.join(file, 'index.html');
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      const headers = {'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream'};
      if (gzip && gzippedTypes.has(path.extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        if (!compressed.has(file))
          compressed.set(file, zlib.gzipSync(bytes, {level: 9}));
        bytes = compressed.get(file);
        headers['Content-Encoding'] = 'gzip';
      }
      response.writeHead(200, headers);
      response.end(bytes);
    });
  });
  await new Promise(resolve => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`, root,
    close: () => {
      if (server.listening)
        server.close();
      server.closeAllConnections();
    },
  };
}

// A browser with a profile of its own, which lives as long as the browser:
// a reload keeps its storage, a new browser starts empty. Given a `profile`
// folder, it keeps it: a browser opened on it again finds its storage.
// `device` adds to the emulation: {isMobile, hasTouch, userAgent}, and
// `args` to Chromium's command line.
export async function launchBrowser(viewport = {width: 1920, height: 1080}, deviceScaleFactor = 1, device = {},
                                    profile = undefined) {
  const ownProfile = !profile;
  profile = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'clodmere-profile-'));
  const {args = [], ...emulation} = device;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true, args: [...chromiumArguments, ...args], viewport,
    acceptDownloads: true, screen: viewport, deviceScaleFactor, ...emulation,
  });
  const page = context.pages()[0] || await context.newPage();
  return {
    context, page,
    close: async () => {
      await context.close();
      if (ownProfile)
        fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

export const consoleLines = page => page.evaluate(() => document.getElementById('console').textContent.split('\n').slice(0, -1));

// Waits until the console panel holds `count` lines equal to `line`.
export async function waitForLine(page, line, count = 1, timeout = timeoutMilliseconds) {
  await page.waitForFunction(([line, count]) => {
    const lines = document.getElementById('console').textContent.split('\n');
    return lines.filter(seen => seen === line).length >= count;
  }, [line, count], {timeout, polling: 50});
}

// The console lines after the first `first`, up to `last` when given.
export function linesAfter(lines, first, last) {
  const after = lines.slice(lines.indexOf(first) + 1);
  return last === undefined ? after : after.slice(0, after.indexOf(last));
}

// A click at a canvas pixel, wherever the canvas is shown and however scaled.
export async function clickCanvas(page, x, y, button = 'left') {
  await page.mouse.click(...(await shownGame(page)).at(x, y), {button});
}

export const menuButtons = {
  '1200x700': [90, 70], '1440x900': [240, 70], '1680x1050': [390, 70], 'Fullscreen': [540, 70],
  'New World': [255, 180], 'Load World': [375, 180],
};

// The start menu's input is taken once its event sources are registered.
export async function startGame(page, choices = ['New World']) {
  await waitForLine(page, 'Initializing Player');
  for (const choice of choices)
    await clickCanvas(page, ...menuButtons[choice]);
  await waitForLine(page, 'Starting to Draw.');
}

// The game as the page shows it: its size, its scale, and the page point at
// a game pixel's centre.
export async function shownGame(page) {
  const {box, width, height} = await page.evaluate(() => {
    const {x, y, width, height} = canvas.getBoundingClientRect();
    return {box: {x, y, width, height}, width: canvas.width, height: canvas.height};
  });
  const scale = box.width / width;
  return {width, height, scale, box, at: (x, y) => [box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale]};
}

// The canvas as the page shows it, one RGB triple per canvas pixel, however
// it is scaled: the view's pixel at each canvas pixel's centre (black past
// the view's edge). A screenshot in the screen's pixels is read at the
// page's.
export async function canvasPixels(page) {
  const {width, height, at} = await shownGame(page);
  const view = decodePng(await page.screenshot({scale: 'css'}));
  const perPagePixel = view.width / await page.evaluate(() => innerWidth);
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const [pageX, pageY] = at(x, y).map(at => Math.floor(at * perPagePixel));
      if (pageX < view.width && pageY < view.height)
        view.rgb.copy(rgb, (y * width + x) * 3, (pageY * view.width + pageX) * 3, (pageY * view.width + pageX) * 3 + 3);
    }
  return {width, height, rgb};
}

export function pixelAt(image, x, y) {
  const at = (y * image.width + x) * 3;
  return [image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]];
}

// Waits until the canvas shows `colour` at (x, y).
export async function waitForPixel(page, x, y, colour, what, timeout = timeoutMilliseconds) {
  await waitFor(async () => same(pixelAt(await canvasPixels(page), x, y), colour), what, timeout);
}

// With CLODMERE_SCREENSHOTS=DIR, the page as a player sees it, kept as DIR/name.png.
export async function keepScreenshot(page, name, clip = undefined) {
  if (process.env.CLODMERE_SCREENSHOTS)
    await page.screenshot({path: path.join(process.env.CLODMERE_SCREENSHOTS, name + '.png'), clip});
}

export const grass = [0, 255, 0], playerColour = [0, 125, 125];

// The box (left, top, right, bottom) of the player's colour on the canvas.
export function playerBox(image) {
  let box = null;
  for (let y = 0; y < image.height; y++)
    for (let x = 0; x < image.width; x++) {
      const [r, g, b] = pixelAt(image, x, y);
      if (r === playerColour[0] && g === playerColour[1] && b === playerColour[2])
        box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x + 1), Math.max(box[3], y + 1)]
                  : [x, y, x + 1, y + 1];
    }
  return box;
}

export async function waitFor(condition, what, timeout = timeoutMilliseconds, polling = 50) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const result = await condition();
    if (result)
      return result;
    if (Date.now() > deadline)
      throw new Error('timed out waiting for ' + what);
    await new Promise(resolve => setTimeout(resolve, polling));
  }
}

// At 1440x900 the player lands on row 121 with its top at 450, the view
// centred on it, the grass under its feet.
export async function waitStanding(page) {
  return waitFor(async () => {
    const image = await canvasPixels(page);
    const box = playerBox(image);
    return box && box[1] === 450 && same(pixelAt(image, box[0] + 5, 475), grass) && box;
  }, 'the player standing on the grass');
}

export async function holdKeyUntil(page, key, condition, what) {
  await page.keyboard.down(key);
  try {
    await waitFor(condition, what);
  } finally {
    await page.keyboard.up(key);
  }
}

// A click on the canvas, then the line it prints one more time.
export const clickAndSee = (page, [x, y], line) => doAndSee(page, () => clickCanvas(page, x, y), line);

export const saveButton = [1440 - 80, 900 - 10], loadButton = [1440 - 10, 900 - 10];
const dug = [0, 0, 0];

// From the player standing on the grass at 1440x900: walk, jump, dig
// beside the feet, choose 1 to 4, place the grass back, Save, Load, Save
// again; the game's keys never scroll the page, which is longer than the
// view. Returns the last save, as "Download save" gives it. `rightClick`
// places the block, by default the mouse's other button.
export async function playAWhile(page, rightClick = (x, y) => clickCanvas(page, x, y, 'right')) {
  const standing = await waitStanding(page);
  await page.evaluate(() => canvas.focus());
  const scrolled = await page.evaluate(() => scrollY);
  await holdKeyUntil(page, 'ArrowRight', async () => playerBox(await canvasPixels(page))[0] >= standing[0] + 30,
                     'the player to walk right');
  // The view follows the jump: the grass leaves the feet.
  await holdKeyUntil(page, 'ArrowUp', async () => {
    const image = await canvasPixels(page);
    return !same(pixelAt(image, playerBox(image)[0] + 5, 475), grass);
  }, 'the player to jump');
  const left = (await waitStanding(page))[0];
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await page.evaluate(() => [scrollY, document.documentElement.scrollHeight > innerHeight]),
                   [scrolled, true], 'the keys scrolled the page');

  const cell = [left + 15, 475]; // the grass right of the feet
  await clickCanvas(page, ...cell);
  await waitForPixel(page, ...cell, dug, 'the cell dug out');
  for (const key of ['1', '3', '4', '2'])
    await page.keyboard.press(key);
  await rightClick(...cell);
  await waitForPixel(page, ...cell, grass, 'the grass put back');

  await clickAndSee(page, saveButton, 'Saved the world!');
  await clickAndSee(page, loadButton, 'Loaded the world!');
  await clickAndSee(page, saveButton, 'Saved the world!');
  const saved = await downloadSave(page);
  assert.equal(saved.length, saveSize);
  return saved;
}

export const recordedScript = page =>
  page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/recording/script')));

// The recording's keys and clicks, without its ticks.
export const recordedInput = async page =>
  (await recordedScript(page)).split('\n').filter(line => line && !line.startsWith('tick'));

export const same = (a, b) => String(a) === String(b);

// Does something, then waits for the console to print `line` once more.
export async function doAndSee(page, action, line) {
  const seen = (await consoleLines(page)).filter(printed => printed === line).length;
  await action();
  await waitForLine(page, line, seen + 1);
}

// An 8-bit RGB or RGBA PNG, as Chromium and the replay tool write them.
export function decodePng(bytes) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || ![2, 6].includes(body[9]))
        throw new Error('a PNG of a kind these tests do not read');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + i] = (line[i] + predicted) & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, j = 0; i < pixels.length; i += channels, j += 3)
    pixels.copy(rgb, j, i, i + 3);
  return {width, height, rgb};
}

// The save file without its handle slots, which carry no meaning in a file.
export function withoutHandles(save) {
  const masked = Buffer.from(save);
  const stateSize = 280, cellSize = 28, handleSize = 4;
  masked.fill(0, 24, 24 + handleSize);
  for (let cell = stateSize; cell < masked.length; cell += cellSize)
    masked.fill(0, cell + 12, cell + 12 + handleSize);
  return masked;
}

// The native replay tool on a session folder; its output lines and, when
// asked, the world it ends with and its frame.
export function replayNatively(folder, {frame = false, font = false} = {}) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'clodmere-native-'));
  try {
    const slot = path.join(folder, 'ClodmereSave.wld');
    if (fs.existsSync(slot))
      fs.copyFileSync(slot, path.join(work, 'ClodmereSave.wld'));
    // The frame has its HUD when the replay finds the game's font.
    if (font)
      fs.symlinkSync(path.resolve('data'), path.join(work, 'data'));
    const tool = font ? replayTool : copyWithoutFontBeside(replayTool, work);
    const extra = frame ? ['--frame', 'frame.png'] : [];
    const output = execFileSync(tool, ['--session', folder, '--out', 'out.wld', ...extra],
                                {cwd: work, encoding: 'utf8', timeout: timeoutMilliseconds});
    return {
      lines: output.split('\n').slice(0, -1),
      world: fs.readFileSync(path.join(work, 'out.wld')),
      frame: frame ? decodePng(fs.readFileSync(path.join(work, 'frame.png'))) : null,
    };
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

function copyWithoutFontBeside(tool, work) {
  const folder = path.join(work, 'program');
  fs.mkdirSync(folder);
  const copy = path.join(folder, path.basename(tool));
  fs.copyFileSync(tool, copy);
  fs.chmodSync(copy, 0o755);
  return copy;
}

// What the page hands the browser to save when `button` is clicked: the
// file of the next download link it clicks, taken in the page, where every
// engine's automation can reach it (the browser's own saving of it is the
// browser's).
export async function download(page, button) {
  await page.evaluate(() => {
    window.downloaded = null;
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!this.download)
        return click.call(this);
      HTMLAnchorElement.prototype.click = click;
      fetch(this.href).then(response => response.arrayBuffer()).then(bytes => {
        const view = new Uint8Array(bytes), step = 0x8000;
        let binary = '';
        for (let at = 0; at < view.length; at += step)
          binary += String.fromCharCode(...view.subarray(at, at + step));
        window.downloaded = {name: this.download, base64: btoa(binary)};
      });
    };
  });
  await page.click(button);
  await page.waitForFunction(() => window.downloaded !== null);
  const {name, base64} = await page.evaluate(() => window.downloaded);
  return {name, bytes: Buffer.from(base64, 'base64')};
}

// Gives `bytes` to the page's file input `input` as a player's choice of a
// file named `name`.
export async function upload(page, input, name, bytes) {
  await page.evaluate(([input, name, base64]) => {
    const binary = atob(base64), bytes = new Uint8Array(binary.length);
    for (let at = 0; at < binary.length; at++)
      bytes[at] = binary.charCodeAt(at);
    const chosen = new DataTransfer();
    chosen.items.add(new File([bytes], name, {type: 'application/octet-stream'}));
    const element = document.querySelector(input);
    element.files = chosen.files;
    element.dispatchEvent(new Event('change'));
  }, [input, name, Buffer.from(bytes).toString('base64')]);
}

export const downloadSave = async page => (await download(page, '#download')).bytes;

// The recording the page gives, unpacked into a folder here; its path and
// the zip's name.
export async function downloadRecording(page) {
  const {name, bytes} = await download(page, '#download-recording');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'clodmere-recording-'));
  for (const [entry, content] of Object.entries(fflate.unzipSync(bytes))) {
    fs.mkdirSync(path.join(folder, path.dirname(entry)), {recursive: true});
    fs.writeFileSync(path.join(folder, entry), content);
  }
  const [session] = fs.readdirSync(folder);
  return {name, folder, session: path.join(folder, session)};
}

// The recording downloaded from the page plays natively with the same lines
// from the first event on, and ends on the world the page saved last. The
// recording's files, by name.
export async function expectNativeReplayAlike(page, lastSave) {
  const recording = await downloadRecording(page);
  try {
    assert.match(recording.name, /^clodmere-session-\d{8}-\d{6}\.zip$/);
    const native = replayNatively(recording.session);
    assert.deepEqual(native.lines.slice(1, -1), linesAfter(await consoleLines(page), 'Starting to Draw.'));
    assert.deepEqual(withoutHandles(native.world), withoutHandles(lastSave));
    return Object.fromEntries(fs.readdirSync(recording.session).map(name =>
      [name, fs.readFileSync(path.join(recording.session, name))]));
  } finally {
    fs.rmSync(recording.folder, {recursive: true, force: true});
  }
}

// A session folder here as the zip a player would give the page.
export function zipSession(folder, files = ['args', 'script', 'start.wld', 'ClodmereSave.wld']) {
  const entries = {};
  for (const file of files)
    if (fs.existsSync(path.join(folder, file)))
      entries[path.basename(folder) + '/' + file] = fs.readFileSync(path.join(folder, file));
  return Buffer.from(fflate.zipSync(entries));
}

// Gives the page a recording through "Play a recording" or "Time a recording".
export async function chooseRecording(page, button, files) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click(button)]);
  await chooser.setFiles(files);
}
