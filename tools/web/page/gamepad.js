// Gamepads: the page reads the pads the browser offers, in its standard
// mapping, once an animation frame while one is connected (and not at all
// otherwise), and hands every change of a button or an axis to the game as
// device input (src/core/device_input.h). The game makes keys and clicks
// of them (src/core/pad_mapping.h), as it does of the desktop's joysticks.
'use strict';

const padAction = {connected: 4, disconnected: 5, button: 6, axis: 7};
const padFullValue = 1000;
const padButtonCount = 17, padAxisCount = 4, padCount = 4;
// Smaller changes of an axis are the stick's own noise.
const padAxisStep = 10;

// What the game was last told of each pad: its buttons and axes.
const padsTold = new Map();
let padsPolling = false;

function tellPad(action, pad, control = 0, value = 0) {
  if (Module._clodmereDeviceInput)
    Module._clodmereDeviceInput(action, pad, control, value);
}

function readPad(gamepad) {
  const told = padsTold.get(gamepad.index);
  gamepad.buttons.slice(0, padButtonCount).forEach((button, index) => {
    const value = Math.round((typeof button === 'object' ? button.value : button) * padFullValue);
    if (value !== told.buttons[index]) {
      told.buttons[index] = value;
      tellPad(padAction.button, gamepad.index, index, value);
    }
  });
  gamepad.axes.slice(0, padAxisCount).forEach((position, index) => {
    const value = Math.round(position * padFullValue);
    if (Math.abs(value - told.axes[index]) >= padAxisStep || (value === 0) !== (told.axes[index] === 0)) {
      told.axes[index] = value;
      tellPad(padAction.axis, gamepad.index, index, value);
    }
  });
}

function joinPad(index) {
  if (index >= padCount || padsTold.has(index))
    return;
  padsTold.set(index, {buttons: new Array(padButtonCount).fill(0), axes: new Array(padAxisCount).fill(0)});
  tellPad(padAction.connected, index);
  if (!padsPolling) {
    padsPolling = true;
    requestAnimationFrame(pollPads);
  }
}

// A pad that goes lets go of everything it held: the game hears so.
function leavePad(index) {
  if (!padsTold.delete(index))
    return;
  tellPad(padAction.disconnected, index);
}

function pollPads() {
  const present = new Set();
  for (const gamepad of navigator.getGamepads ? navigator.getGamepads() : [])
    if (gamepad && gamepad.connected !== false && gamepad.index < padCount) {
      present.add(gamepad.index);
      joinPad(gamepad.index);
      readPad(gamepad);
    }
  for (const index of Array.from(padsTold.keys()))
    if (!present.has(index))
      leavePad(index);
  padsPolling = padsTold.size > 0;
  if (padsPolling)
    requestAnimationFrame(pollPads);
}

window.addEventListener('gamepadconnected', event => joinPad(event.gamepad.index));
window.addEventListener('gamepaddisconnected', event => leavePad(event.gamepad.index));
// Pads the browser already offers when the game starts listening.
Module.onDeviceInputStarted = pollPads;
