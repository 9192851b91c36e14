// Gamepads: the page reads the pads the browser offers once an animation
// frame while one is connected (and not at all otherwise), and hands every
// change of a button or an axis to the game as device input
// (src/core/device_input.h). The game makes keys and clicks of them
// (src/input/), as it does of the desktop's joysticks. Only a pad the
// browser gives in its standard mapping is read: of any other the game
// hears that its layout is unknown, and nothing more.
'use strict';

const padAction = {connected: 4, disconnected: 5, button: 6, axis: 7};
const padLayout = {standard: 0, unknown: 1};
const padFullValue = 1000;
const padButtonCount = 17, padAxisCount = 4, padCount = 4;
// Smaller changes of an axis are the stick's own noise.
const padAxisStep = 10;

// What the game was last told of each pad: its buttons and axes.
const padsTold = new Map();
let padsPolling = false;

// Whether the game took it: not before it listens.
function tellPad(action, pad, control = 0, value = 0) {
  return Module._clodmereDeviceInput ? Module._clodmereDeviceInput(action, pad, control, value) === 1 : false;
}

// A value as the game takes it: within the control's range, and the rest
// where the browser gives no number.
function thousandths(value, low) {
  return Number.isFinite(value) ? Math.round(Math.min(1, Math.max(low, value)) * padFullValue) : 0;
}

function readPad(gamepad) {
  const told = padsTold.get(gamepad.index);
  if (told.unknown)
    return;
  gamepad.buttons.slice(0, padButtonCount).forEach((button, index) => {
    const value = thousandths(typeof button === 'object' ? button.value : button, 0);
    if (value !== told.buttons[index]) {
      told.buttons[index] = value;
      tellPad(padAction.button, gamepad.index, index, value);
    }
  });
  gamepad.axes.slice(0, padAxisCount).forEach((position, index) => {
    const value = thousandths(position, -1);
    if (Math.abs(value - told.axes[index]) >= padAxisStep || (value === 0) !== (told.axes[index] === 0)) {
      told.axes[index] = value;
      tellPad(padAction.axis, gamepad.index, index, value);
    }
  });
}

function joinPad(gamepad) {
  if (gamepad.index >= padCount || padsTold.has(gamepad.index))
    return;
  // Joined once the game has heard of it; until it listens, its reading
  // of the pads finds it again.
  const unknown = gamepad.mapping !== 'standard';
  if (!tellPad(padAction.connected, gamepad.index, 0, unknown ? padLayout.unknown : padLayout.standard))
    return;
  padsTold.set(gamepad.index, {unknown, buttons: new Array(padButtonCount).fill(0),
                               axes: new Array(padAxisCount).fill(0)});
  keepPolling();
}

// One reading an animation frame, however many ask for it.
function keepPolling() {
  if (padsPolling || padsTold.size === 0)
    return;
  padsPolling = true;
  requestAnimationFrame(() => {
    padsPolling = false;
    readPads();
    keepPolling();
  });
}

// A pad that goes lets go of everything it held: the game hears so.
function leavePad(index) {
  if (!padsTold.delete(index))
    return;
  tellPad(padAction.disconnected, index);
}

function readPads() {
  const present = new Set();
  for (const gamepad of navigator.getGamepads ? navigator.getGamepads() : [])
    if (gamepad && gamepad.connected !== false && gamepad.index < padCount) {
      present.add(gamepad.index);
      joinPad(gamepad);
      if (padsTold.has(gamepad.index))
        readPad(gamepad);
    }
  for (const index of Array.from(padsTold.keys()))
    if (!present.has(index))
      leavePad(index);
}

window.addEventListener('gamepadconnected', event => joinPad(event.gamepad));
window.addEventListener('gamepaddisconnected', event => leavePad(event.gamepad.index));
// Back in view or in focus, the pads as they are now reach the game before
// it hears of the focus (this listener comes before the game's): what a pad
// still holds then holds again, and nothing it let go of meanwhile.
const readPadsNow = () => {
  if (!document.hidden)
    readPads();
};
window.addEventListener('focus', readPadsNow);
document.addEventListener('visibilitychange', readPadsNow);
// Pads the browser already offers when the game starts listening.
Module.onDeviceInputStarted = () => {
  readPads();
  keepPolling();
};
