// Controllers, through the Gamepad API, with the desktop's mapping (the standard layout's
// buttons): the d-pad and the left stick are the arrows, the south button Enter, the east
// button and Back the menus' way back (in play: quit, asked twice); with the practice tools
// on, Start pauses, the right shoulder steps and the left one goes back, North goes back to
// before the life lost, West is slow motion, the left stick's press keeps the practice point
// and the right one's goes to it. Controllers come and
// go at any time; each change of what they hold comes to the program as a key of the player's
// in its turn, as the keyboard's do, and is recorded as the key it is. What several hold at
// once counts as held.

const kLean = 0.5;  // how far the stick leans for an arrow
const kVirtualKeys = {left: 0x25, up: 0x26, right: 0x27, down: 0x28, enter: 0x0d, back: 0x1b};
// What each input of the player is, on one controller.
const kInputs = {
  left: (pad) => Held(pad, 14) || pad.axes[0] < -kLean,
  up: (pad) => Held(pad, 12) || pad.axes[1] < -kLean,
  right: (pad) => Held(pad, 15) || pad.axes[0] > kLean,
  down: (pad) => Held(pad, 13) || pad.axes[1] > kLean,
  enter: (pad) => Held(pad, 0),
  back: (pad) => Held(pad, 1) || Held(pad, 8),
  pause: (pad) => Held(pad, 9),
  step: (pad) => Held(pad, 5),
  rewind: (pad) => Held(pad, 4),
  retry: (pad) => Held(pad, 3),
  slow: (pad) => Held(pad, 2),
  mark: (pad) => Held(pad, 10),
  tomark: (pad) => Held(pad, 11),
};

function Held(pad, button) {
  return pad.buttons[button]?.pressed === true;
}

// to: {Key(down, virtualKey, ageMs), Tool(name, down), Practice() -> whether the tools are
// on}. Polls the controllers at each animation frame while one is connected.
export function WatchGamepads(to) {
  const held = new Set();  // the inputs held now
  const heldAsTool = new Set();
  let frame = 0;  // the animation frame the next poll waits for

  function Connected() {
    return [...(navigator.getGamepads?.() ?? [])].filter((pad) => pad?.connected);
  }

  function Poll() {
    cancelAnimationFrame(frame);
    frame = 0;
    const pads = Connected();
    const now = performance.now();
    for (const [name, holds] of Object.entries(kInputs)) {
      const holder = pads.find((pad) => holds(pad));
      if (Boolean(holder) === held.has(name)) {
        continue;
      }
      const down = Boolean(holder);
      down ? held.add(name) : held.delete(name);
      // Made when the controller last reported; a lift comes with the newest report.
      const reported = holder ?? pads.reduce((a, b) => (a?.timestamp > b.timestamp ? a : b), null);
      const ageMs = Math.max(0, Math.round(now - (reported?.timestamp ?? now)));
      if (name in kVirtualKeys) {
        to.Key(down, kVirtualKeys[name], ageMs);
      } else if (down && to.Practice()) {
        heldAsTool.add(name);
        to.Tool(name, true);
      } else if (!down && heldAsTool.delete(name)) {
        to.Tool(name, false);
      }
    }
    if (pads.length > 0) {
      frame = requestAnimationFrame(Poll);
    }
  }

  function StartPolling() {
    if (!frame) {
      frame = requestAnimationFrame(Poll);
    }
  }

  addEventListener("gamepadconnected", StartPolling);
  // Whatever a controller held when it went is let go at once.
  addEventListener("gamepaddisconnected", Poll);
  if (Connected().length > 0) {
    StartPolling();
  }
}
