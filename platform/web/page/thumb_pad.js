// The thumb pad: the game's six control-pad buttons again, large enough for thumbs, where a
// touch screen leaves room beside or below the game (page/layout.js places it; the player can
// switch it off). A press on one is the stylus pressed at the centre of that button of the
// game's own pad and held until the finger lifts: the game cannot tell the two apart, and the
// recording keeps it as the tap it is. One finger at a time is the stylus, here and on the
// canvas alike. The keyboard or a screen reader pressing one taps it once.

// stylus: {Press(pointerId, x, y, event) -> whether it is now the stylus, Lift(pointerId,
// event)}. Returns {Start(buttons), SetLive(live)}: the game's pad buttons once the program
// runs ([{name, x, y}], their centres), and whether its pad shows now.
export function SetUpThumbPad(element, stylus) {
  const centres = new Map();
  let live = false;
  for (const button of element.querySelectorAll("button[data-pad]")) {
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      const centre = centres.get(button.dataset.pad);
      if (!live || !centre || event.button !== 0 ||
          !stylus.Press(event.pointerId, centre.x, centre.y, event)) {
        return;
      }
      button.setPointerCapture(event.pointerId);
      button.classList.add("held");
    });
    const lift = (event) => {
      button.classList.remove("held");
      stylus.Lift(event.pointerId, event);
    };
    for (const end of ["pointerup", "pointercancel", "lostpointercapture"]) {
      button.addEventListener(end, lift);
    }
    button.addEventListener("click", (event) => {
      const centre = centres.get(button.dataset.pad);
      if (event.detail === 0 && live && centre && stylus.Press("key", centre.x, centre.y, event)) {
        stylus.Lift("key", event);
      }
    });
  }
  // No gesture starts on the pad: the browser never waits to see.
  element.addEventListener("touchstart", (event) => event.preventDefault(), {passive: false});
  element.addEventListener("contextmenu", (event) => event.preventDefault());
  return {
    Start(buttons) {
      for (const {name, x, y} of buttons) {
        centres.set(name, {x, y});
      }
    },
    SetLive(now) {
      if (now !== live) {
        live = now;
        element.classList.toggle("live", live);
        for (const button of element.querySelectorAll("button")) {
          button.setAttribute("aria-disabled", String(!live));
        }
      }
    },
  };
}
