// The three browser engines behind one small page interface, so that a
// scenario is written once: Chromium through playwright-core (headless),
// Firefox through puppeteer-core over WebDriver BiDi and WebKitGTK's
// MiniBrowser through its WebDriver, the last two in windows on the X
// display the tests run under (Firefox has WebGL only there).
//
// Each page offers what the scenarios use of Playwright's page, with the
// same names and arguments: goto, reload, title, evaluate, waitForFunction,
// screenshot, click (a selector), mouse.click, keyboard (down, up, press);
// and, where the engine's automation has touch, fingers() (put, move, lift
// and cancel, each finger by its id). A step an engine's automation cannot
// do is done another way, and said: `engine.cannot(step, why)`.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

import {launchBrowser, waitFor} from './support.mjs';

const npm = createRequire(path.resolve(process.env.CLODMERE_NPM || 'build-web/npm') + '/');

export const engineNames = (process.env.CLODMERE_ENGINES || 'chromium,firefox,webkit').split(',');

const firefoxBinary = '/usr/bin/firefox-esr';
const webkitDriver = '/usr/bin/WebKitWebDriver';
// The browser WebKitWebDriver drives, in the library's folder: webkit2gtk-4.1
// or webkitgtk-6.0, under the machine's multiarch folder.
function miniBrowser() {
  for (const arch of fs.readdirSync('/usr/lib').map(name => path.join('/usr/lib', name)))
    for (const library of ['webkit2gtk-4.1', 'webkitgtk-6.0']) {
      const binary = path.join(arch, library, 'MiniBrowser');
      if (fs.existsSync(binary))
        return binary;
    }
  throw new Error('no MiniBrowser of WebKitGTK under /usr/lib');
}
const startMilliseconds = 60000;

export function cannot(engine, step, why) {
  console.log(`${engine} cannot ${step}: ${why}`);
}

// Firefox as a first run meets it, without the background traffic that a
// closed network refuses. `prefs` adds to these.
const firefoxPrefs = {
  'app.update.enabled': false,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'extensions.update.enabled': false,
  // The page's clock to the microsecond, as the other engines give it: the
  // timedemo's frames are timed by it.
  'privacy.reduceTimerPrecision': false,
};

// A Playwright-shaped waitForFunction over any engine's evaluate.
function addWaiting(page) {
  page.waitForFunction = async (condition, argument, {timeout = startMilliseconds, polling = 50} = {}) =>
    waitFor(() => page.evaluate(condition, argument), 'the page: ' + String(condition).slice(0, 120), timeout,
            polling);
  return page;
}

// A phone: `density` screen pixels a page pixel, a coarse pointer without
// hover, touch events, and the window the whole screen with no bar (kiosk),
// as a phone's browser in full screen shows a page. Its X screen is the
// phone's, in screen pixels: CLODMERE_PHONE_DISPLAY.
const firefoxPhonePrefs = density => ({
  'layout.css.devPixelsPerPx': String(density),
  'ui.primaryPointerCapabilities': 1,
  'ui.allPointerCapabilities': 1,
  'dom.w3c_touch_events.enabled': 1,
});

async function openFirefox({width, height}, density, profile, prefs, phone) {
  const puppeteer = npm('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefoxBinary, headless: false, userDataDir: profile,
    protocolTimeout: startMilliseconds,
    ...(phone ? {
      defaultViewport: null, env: {...process.env, DISPLAY: process.env.CLODMERE_PHONE_DISPLAY},
      extraPrefsFirefox: {...firefoxPrefs, ...firefoxPhonePrefs(density), ...prefs},
      args: ['--kiosk', `--width=${width}`, `--height=${height}`],
    } : {
      defaultViewport: {width, height, deviceScaleFactor: density},
      extraPrefsFirefox: {...firefoxPrefs, ...prefs}, args: [`--width=${width + 40}`, `--height=${height + 160}`],
    }),
  });
  const page = (await browser.pages())[0] || await browser.newPage();
  const evaluate = page.evaluate.bind(page);
  page.evaluate = (work, argument) => evaluate(work, argument);
  page.fingers = () => {
    const down = new Map();
    return {
      put: async (id, [x, y]) => down.set(id, await page.touchscreen.touchStart(x, y)),
      move: (id, [x, y]) => down.get(id).move(x, y),
      lift: async id => {
        await down.get(id).end();
        down.delete(id);
      },
      cancel: async () => {
        cannot('firefox', 'cancel a touch', 'its automation has no touchcancel: the fingers are lifted');
        for (const id of Array.from(down.keys())) {
          await down.get(id).end();
          down.delete(id);
        }
      },
    };
  };
  return {page: addWaiting(page), close: () => browser.close()};
}

// A W3C WebDriver session, as a page.
const webdriverKeys = {
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Enter: '\uE007',
  Escape: '\uE00C', Tab: '\uE004',
};
const webdriverButtons = {left: 0, middle: 1, right: 2};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function openWebKit({width, height}) {
  const port = await freePort();
  const driver = spawn(webkitDriver, [`--port=${port}`], {stdio: ['ignore', 'ignore', 'inherit']});
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, where, body) => {
    const response = await fetch(base + where, {method, headers: {'Content-Type': 'application/json'},
                                                body: body === undefined ? undefined : JSON.stringify(body)});
    const {value} = await response.json();
    if (value && value.error)
      throw new Error(`WebDriver ${method} ${where}: ${value.error}: ${value.message}`);
    return value;
  };
  let session;
  try {
    await waitFor(() => call('GET', '/status').then(status => status.ready, () => false), 'WebKitWebDriver',
                  startMilliseconds);
    session = await call('POST', '/session', {capabilities: {alwaysMatch: {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': {binary: miniBrowser(), args: ['--automation']},
      timeouts: {script: startMilliseconds, pageLoad: startMilliseconds},
    }}});
  } catch (error) {
    driver.kill();
    throw error;
  }
  const at = `/session/${session.sessionId}`;
  // The window's frame and the browser's bar around the view.
  const inner = await call('POST', at + '/execute/sync', {script: 'return [innerWidth, innerHeight];', args: []});
  const outer = await call('GET', at + '/window/rect');
  await call('POST', at + '/window/rect', {width: width + outer.width - inner[0], height: height + outer.height - inner[1]});

  const act = actions => call('POST', at + '/actions', {actions});
  const key = key => webdriverKeys[key] || key;
  const pointer = (type, steps) => act([{type: 'pointer', id: type, parameters: {pointerType: type}, actions: steps}]);
  const move = (x, y) => ({type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0});
  const page = {
    goto: url => call('POST', at + '/url', {url}),
    reload: () => call('POST', at + '/refresh', {}),
    title: () => call('GET', at + '/title'),
    url: () => call('GET', at + '/url'),
    evaluate: (work, argument) => call('POST', at + '/execute/async', {
      script: 'const [source, argument, done] = arguments;' +
              'Promise.resolve().then(() => (0, eval)("(" + source + ")")(argument))' +
              '.then(value => done({value}), error => done({error: String(error && error.stack || error)}));',
      args: [String(work), argument === undefined ? null : argument],
    }).then(result => {
      if (result.error !== undefined)
        throw new Error(result.error);
      return result.value;
    }),
    screenshot: async () => Buffer.from(await call('GET', at + '/screenshot'), 'base64'),
    mouse: {
      click: (x, y, {button = 'left'} = {}) => pointer('mouse', [
        move(x, y), {type: 'pointerDown', button: webdriverButtons[button]},
        {type: 'pointerUp', button: webdriverButtons[button]}]),
    },
    keyboard: {
      down: name => act([{type: 'key', id: 'keyboard', actions: [{type: 'keyDown', value: key(name)}]}]),
      up: name => act([{type: 'key', id: 'keyboard', actions: [{type: 'keyUp', value: key(name)}]}]),
      press: name => act([{type: 'key', id: 'keyboard',
                           actions: [{type: 'keyDown', value: key(name)}, {type: 'keyUp', value: key(name)}]}]),
    },
  };
  const touch = (id, steps) => act([{type: 'pointer', id: 'finger' + id, parameters: {pointerType: 'touch'},
                                     actions: steps}]);
  page.touchscreen = {tap: (x, y) => touch(0, [move(x, y), {type: 'pointerDown', button: 0},
                                               {type: 'pointerUp', button: 0}])};
  page.fingers = () => ({
    put: (id, [x, y]) => touch(id, [move(x, y), {type: 'pointerDown', button: 0}]),
    move: (id, [x, y]) => touch(id, [move(x, y)]),
    lift: id => touch(id, [{type: 'pointerUp', button: 0}]),
  });
  page.click = async selector => {
    const [x, y] = await page.evaluate(selector => {
      const element = document.querySelector(selector);
      element.scrollIntoView({block: 'nearest'});
      const box = element.getBoundingClientRect();
      return [box.x + box.width / 2, box.y + box.height / 2];
    }, selector);
    await page.mouse.click(x, y);
  };
  return {
    page: addWaiting(page),
    close: async () => {
      try {
        await call('DELETE', at);
      } finally {
        driver.kill();
      }
    },
  };
}

// Fingers through Chromium's own touch input: every event lists the fingers
// that are down after it.
async function withChromiumFingers(browser) {
  const devTools = await browser.context.newCDPSession(browser.page);
  browser.page.fingers = () => {
    const down = new Map();
    const send = type => devTools.send('Input.dispatchTouchEvent', {type, touchPoints: Array.from(down.values())});
    const place = type => (id, [x, y]) => {
      down.set(id, {id, x, y});
      return send(type);
    };
    return {
      put: place('touchStart'), move: place('touchMove'),
      lift: id => {
        down.delete(id);
        return send('touchEnd');
      },
      cancel: () => {
        down.clear();
        return send('touchCancel');
      },
    };
  };
  return browser;
}

// A browser of `engine` with a profile of its own. `restart()` closes it
// and opens it again on the same profile, where the engine's automation
// keeps one, and says whether it did. `device` is Chromium's emulation;
// `prefs` Firefox's; `phone` a touch-first phone of the viewport's size.
export async function openEngine(engine, viewport = {width: 1280, height: 800}, {density = 1, device = {},
                                                                                  prefs = {}, phone = false} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `clodmere-${engine}-`));
  const open = async (morePrefs = {}) => {
    if (engine === 'chromium')
      return withChromiumFingers(await launchBrowser(viewport, density, device, profile));
    if (engine === 'firefox')
      return openFirefox(viewport, density, profile, {...prefs, ...morePrefs}, phone);
    if (engine === 'webkit')
      return openWebKit(viewport);
    throw new Error('no such engine: ' + engine);
  };
  let opened = await open();
  const browser = {
    engine,
    get page() { return opened.page; },
    opened: () => opened,
    cannot: (step, why) => cannot(engine, step, why),
    async restart(morePrefs) {
      if (engine === 'webkit')
        return false;
      await opened.close();
      opened = await open(morePrefs);
      return engine !== 'webkit';
    },
    async close() {
      try {
        await opened.close();
      } finally {
        fs.rmSync(profile, {recursive: true, force: true});
      }
    },
  };
  return browser;
}

// A browser of `engine` for one piece of work, closed however it ends.
export async function inEngine(engine, work, viewport, options) {
  const browser = await openEngine(engine, viewport, options);
  try {
    return await work(browser);
  } finally {
    await browser.close();
  }
}
