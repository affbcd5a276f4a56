// Where the page's parts go, each time the visible viewport changes (a resize, a rotation, the
// browser's bars coming and going): the game at the largest whole number of device pixels a
// game pixel that fits with nothing cut off, the controls in a row below it or a column beside
// it, whichever leaves the game that scale, and the thumb pad where a touch screen leaves room
// for it. The controls never cost the game a scale step where either place has room for them,
// and the thumb pad never does: where it has no room it is left out.
//
// The room is the root element's client box within the screen's safe area: the layout
// viewport, which a pinch zoom leaves alone, never innerWidth, which grows with content still
// laid out for another shape of screen.

const kWidth = 240;
const kHeight = 294;
const kGap = 8;  // CSS pixels between the parts, and from the edges
// The thumb pad's buttons, in CSS pixels: the largest of these that has room.
const kPadButtons = [64, 56, 48];

// The whole number of device pixels, at most `most`, nearest to it that the layout can place
// exactly: it measures in 64ths of a CSS pixel, so at 1.75 device pixels a CSS pixel only
// every seventh device pixel is one.
function PlaceableDevicePixels(most, ratio) {
  const start = Math.max(0, Math.floor(most));
  let best = start;
  let bestError = Infinity;
  for (let n = start; n >= Math.max(0, start - 63); --n) {
    const units = n * 64 / ratio;
    const error = Math.abs(units - Math.round(units));
    if (error < 1e-6) {
      return n;
    }
    if (error < bestError) {
      [best, bestError] = [n, error];
    }
  }
  return best;
}

// The room, in CSS pixels from the page's corner: the layout viewport less the safe area's
// insets (a notch, rounded corners), which `safe` measures as its padding.
function Room(safe) {
  const root = document.documentElement;
  const inset = getComputedStyle(safe);
  const left = parseFloat(inset.paddingLeft) || 0;
  const top = parseFloat(inset.paddingTop) || 0;
  const right = parseFloat(inset.paddingRight) || 0;
  const bottom = parseFloat(inset.paddingBottom) || 0;
  return {
    left,
    top,
    width: Math.max(0, root.clientWidth - left - right),
    height: Math.max(0, root.clientHeight - top - bottom),
  };
}

// The controls' size laid out in rows at most `width` wide; none when one of them is wider.
// Measured at the page's corner: placed further right, as the last layout may have left them,
// they would wrap within what is left of the page to their right.
function ControlsSize(controls, width) {
  controls.style.left = "0px";
  controls.style.top = "0px";
  controls.style.maxWidth = `${Math.max(0, width)}px`;
  const size = {width: controls.offsetWidth, height: controls.offsetHeight};
  return controls.scrollWidth <= Math.max(0, width) ? size : null;
}

// The thumb pad's two clusters at button size b: the four arrows as a cross, the quit button
// and the bomb one over the other, or side by side where height is short.
function PadSizes(b, across) {
  const [long, short] = [2 * b + kGap, b];
  return {
    b,
    across,
    arrows: {width: 3 * b + 2 * kGap, height: 3 * b + 2 * kGap},
    actions: across ? {width: long, height: short} : {width: short, height: long},
  };
}

// Where the controls go at this scale: {shape, size}, the shape "row" under the game or
// "column" in its right margin (rows as wide as the margin); null when neither has room.
function PlaceControls(game, room, controls) {
  const order = room.height >= room.width ? ["row", "column"] : ["column", "row"];
  for (const shape of order) {
    if (shape === "row") {
      const size = ControlsSize(controls, room.width - 2 * kGap);
      if (size && game.height + kGap + size.height <= room.height) {
        return {shape, size};
      }
    } else {
      const size = ControlsSize(controls, (room.width - game.width) / 2 - 2 * kGap);
      if (size && size.height <= room.height - 2 * kGap) {
        return {shape, size};
      }
    }
  }
  return null;
}

// Where the thumb pad goes, or null when it has no room: under the rest ("below": a cluster at
// each side, for the thumbs) or in the game's side margins ("margins"), each cluster at the
// bottom of its margin, the controls' column above the actions.
function PlacePad(game, room, shape, controls) {
  const side = (room.width - game.width) / 2 - 2 * kGap;
  const heightAbove = game.height + (shape === "row" ? kGap + controls.height : 0);
  const order = room.height >= room.width ? ["below", "margins"] : ["margins", "below"];
  for (const b of kPadButtons) {
    for (const where of order) {
      for (const across of [false, true]) {
        const pad = PadSizes(b, across);
        const fits = where === "below"
            ? heightAbove + 2 * kGap + pad.arrows.height <= room.height &&
                  pad.arrows.width + 2 * kGap + pad.actions.width <= room.width - 2 * kGap
            : side >= pad.arrows.width && side >= pad.actions.width &&
                  pad.arrows.height <= room.height - 2 * kGap &&
                  (shape === "column" ? controls.height + kGap : 0) + pad.actions.height <=
                      room.height - 2 * kGap;
        if (fits) {
          return {where, ...pad};
        }
      }
    }
  }
  return null;
}

function Place(element, left, top) {
  element.style.left = `${left}px`;
  element.style.top = `${top}px`;
}

// Lays the page out: parts = {frame, canvas, controls, safe, pad: {element, arrows, actions,
// wanted}}. Returns what it chose: {scale, shape, pad} (pad null when left out).
export function Arrange(parts) {
  const {frame, canvas, controls, safe, pad} = parts;
  const ratio = window.devicePixelRatio || 1;
  const room = Room(safe);
  const most = Math.max(
      1, Math.floor(Math.min(room.width * ratio / kWidth, room.height * ratio / kHeight)));
  const gameAt = (scale) => ({width: kWidth * scale / ratio, height: kHeight * scale / ratio});
  let scale = most;
  let placed = PlaceControls(gameAt(scale), room, controls);
  while (!placed && scale > 1) {
    --scale;
    placed = PlaceControls(gameAt(scale), room, controls);
  }
  if (!placed) {  // a window smaller than the game and its controls: the page scrolls
    scale = 1;
    ControlsSize(controls, room.width);
    placed = {shape: "row", size: {width: controls.offsetWidth, height: controls.offsetHeight}};
  }
  const {shape, size: controlsSize} = placed;
  const game = gameAt(scale);
  // Measured last for another shape: laid out again for the one chosen.
  ControlsSize(controls, shape === "row" ? room.width - 2 * kGap
                                         : (room.width - game.width) / 2 - 2 * kGap);
  const padPlace = pad.wanted ? PlacePad(game, room, shape, controlsSize) : null;

  canvas.style.transform = `scale(${scale / ratio})`;
  frame.style.width = `${game.width}px`;
  frame.style.height = `${game.height}px`;

  // The space the game (and a row of controls under it) is centred in: above a pad below.
  const padTop = padPlace?.where === "below"
                     ? room.top + room.height - kGap - padPlace.arrows.height
                     : room.top + room.height + kGap;
  const space = {top: room.top, height: padTop - kGap - room.top};
  const group = game.height + (shape === "row" ? kGap + controlsSize.height : 0);
  const left = PlaceableDevicePixels((room.left + (room.width - game.width) / 2) * ratio, ratio);
  const top = PlaceableDevicePixels(
      Math.max(0, space.top + (space.height - group) / 2) * ratio, ratio);
  Place(frame, left / ratio, top / ratio);

  const gameLeft = left / ratio;
  const gameRight = gameLeft + game.width;
  const margin = (room.width - game.width) / 2;
  if (shape === "row") {
    Place(controls, Math.max(0, room.left + (room.width - controlsSize.width) / 2),
          top / ratio + game.height + kGap);
  } else {
    const x = gameRight + (margin - controlsSize.width) / 2;
    const y = padPlace?.where === "margins"
                  ? room.top + kGap
                  : room.top + (room.height - controlsSize.height) / 2;
    Place(controls, x, y);
  }

  pad.element.hidden = !padPlace;
  if (padPlace) {
    pad.element.style.setProperty("--pad-button", `${padPlace.b}px`);
    pad.actions.dataset.across = String(padPlace.across);
    const bottom = room.top + room.height - kGap;
    if (padPlace.where === "below") {
      Place(pad.arrows, room.left + 2 * kGap, bottom - padPlace.arrows.height);
      Place(pad.actions, room.left + room.width - 2 * kGap - padPlace.actions.width,
            bottom - padPlace.actions.height);
    } else {
      Place(pad.arrows, room.left + (margin - padPlace.arrows.width) / 2,
            bottom - padPlace.arrows.height);
      Place(pad.actions, gameRight + (margin - padPlace.actions.width) / 2,
            bottom - padPlace.actions.height);
    }
  }
  return {scale, shape, pad: padPlace?.where ?? null};
}
