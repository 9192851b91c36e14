// Touch: the on-screen controls, each a key held as long as a finger is on
// it, and taps on the canvas, each a click at the game pixel under the
// finger. Both go to the game as device input (src/core/device_input.h),
// which turns them into the keys and clicks a keyboard and a mouse give; the
// game decides a tap's button from the cell under it. The controls show
// while touch is used and step aside for the mouse and the keys.
'use strict';

const deviceAction = {keyDown: 1, keyUp: 2, tap: 3};

function sendDeviceInput(action, keycode, x = 0, y = 0) {
  if (Module._clodmereDeviceInput)
    Module._clodmereDeviceInput(action, keycode, x, y);
}

const touchControls = document.getElementById('touch-controls');

// Each control held, with the fingers on it: several fingers each do their
// own thing, and a control is let go when its last finger leaves it.
const heldControls = new Map();

function pressControl(control, finger) {
  const fingers = heldControls.get(control) || new Set();
  heldControls.set(control, fingers);
  if (fingers.has(finger))
    return;
  if (fingers.size === 0) {
    sendDeviceInput(deviceAction.keyDown, Number(control.dataset.key));
    control.classList.add('held');
  }
  fingers.add(finger);
}

function releaseControl(control, finger) {
  const fingers = heldControls.get(control);
  if (!fingers || !fingers.delete(finger) || fingers.size > 0)
    return;
  sendDeviceInput(deviceAction.keyUp, Number(control.dataset.key));
  control.classList.remove('held');
}

// No control stays held when the page loses the focus, is hidden, turns to
// portrait or puts its controls away.
function releaseAllControls() {
  for (const [control, fingers] of heldControls)
    for (const finger of Array.from(fingers))
      releaseControl(control, finger);
}

function watchControl(control) {
  control.addEventListener('pointerdown', event => {
    event.preventDefault();
    // A finger belongs to the control it is on: sliding off lets go, and
    // sliding onto another takes that one.
    if (control.hasPointerCapture(event.pointerId))
      control.releasePointerCapture(event.pointerId);
    pressControl(control, event.pointerId);
  });
  control.addEventListener('pointerenter', event => {
    if (event.pointerType !== 'mouse' && (event.buttons & 1))
      pressControl(control, event.pointerId);
  });
  for (const type of ['pointerleave', 'pointerup', 'pointercancel'])
    control.addEventListener(type, event => releaseControl(control, event.pointerId));
}

// The game pixel under a place of the page, on the canvas however it is
// shown.
function gamePixelAt(clientX, clientY) {
  const box = canvas.getBoundingClientRect();
  const clamp = (value, size) => Math.min(size - 1, Math.max(0, Math.floor(value)));
  return [clamp((clientX - box.left) * canvas.width / box.width, canvas.width),
          clamp((clientY - box.top) * canvas.height / box.height, canvas.height)];
}

// A tap is a click where the finger came down, made when it lifts: a tap
// that starts full screen is then one the browser counts as the player's.
function watchCanvasTaps() {
  const fingersDown = new Map();
  canvas.addEventListener('pointerdown', event => {
    if (event.pointerType !== 'touch')
      return;
    fingersDown.set(event.pointerId, gamePixelAt(event.clientX, event.clientY));
    canvas.focus({preventScroll: true});
  });
  canvas.addEventListener('pointerup', event => {
    const at = fingersDown.get(event.pointerId);
    if (!at)
      return;
    fingersDown.delete(event.pointerId);
    sendDeviceInput(deviceAction.tap, 0, at[0], at[1]);
  });
  canvas.addEventListener('pointercancel', event => fingersDown.delete(event.pointerId));
}

// The controls show in live play (not in the menu, not while a session
// plays back) while touch is what the player uses.
let inLivePlay = false;
let usingTouch = touchFirst.matches;

function showTouchControls() {
  const shown = inLivePlay && usingTouch;
  if (!shown)
    releaseAllControls();
  touchControls.hidden = !shown;
}

function followTheDeviceInUse() {
  document.addEventListener('pointerdown', event => {
    if (event.pointerType === 'touch' || event.pointerType === 'mouse') {
      usingTouch = event.pointerType === 'touch';
      showTouchControls();
    }
  }, true);
  document.addEventListener('pointermove', event => {
    if (event.pointerType === 'mouse' && usingTouch) {
      usingTouch = false;
      showTouchControls();
    }
  }, true);
  document.addEventListener('keydown', () => {
    usingTouch = false;
    showTouchControls();
  }, true);
}

function holdThePageStill() {
  const screenBox = document.getElementById('screen');
  // Touches on the play area neither move the focus nor make mouse events.
  touchControls.addEventListener('touchstart', event => event.preventDefault(), {passive: false});
  touchControls.addEventListener('mousedown', event => event.preventDefault());
  screenBox.addEventListener('contextmenu', event => event.preventDefault());
  window.addEventListener('blur', releaseAllControls);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden)
      releaseAllControls();
  });
  window.matchMedia('(orientation: portrait)').addEventListener('change', releaseAllControls);
}

touchControls.querySelectorAll('[data-key]').forEach(watchControl);
watchCanvasTaps();
followTheDeviceInUse();
holdThePageStill();
Module.onLivePlay = () => {
  inLivePlay = true;
  showTouchControls();
};
