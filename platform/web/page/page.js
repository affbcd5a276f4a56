// The page around the game: the pointer as the stylus, the arrow keys and Enter as the game
// keys, the picture on each animation frame that has a new one, the program's start and its
// end, the offline files. Where the canvas and the controls go is page/layout.js's; the thumb
// pad for touch screens is page/thumb_pad.js, controllers page/gamepad.js, the program's
// download page/program.js, the wake lock and full screen page/screen_keeping.js.
// `?seed=N` seeds the game and `?replay=FILE` plays a recording kept beside the page
// (page/replay.js). What the page tells the player is in page/notice.js, what the player can
// do besides playing in page/controls.js. The practice tools have a switch and buttons among
// the page's controls and keys of their own (the program's table:
// platform/toolkit/practice_keys.h, which knows a key by its place); the rewind's keyframes
// are kept by page/keyframes.js.
import {PlayAgain, SaveRecording} from "./controls.js";
import {DropKeyframe, KeepKeyframe, KeyframeBytes, TakeKeyframe} from "./keyframes.js";
import {WatchGamepads} from "./gamepad.js";
import {Arrange} from "./layout.js";
import {HideNotice, ShowNotice} from "./notice.js";
import {InstantiateProgram} from "./program.js";
import {KeepScreenOn, SetUpFullScreenButton} from "./screen_keeping.js";
import {FetchReplay, KeepDroppedReplay, TakeDroppedReplay} from "./replay.js";
import {SetUpThumbPad} from "./thumb_pad.js";

const kWidth = 240;
const kHeight = 294;
// The game's five keys, and Escape, which the program keeps for its menus.
const kGameKeys =
    {ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Enter: 0x0d, Escape: 0x1b};
const kRecordingPath = "/recording.scn";
// The practice tools' buttons: each tool's number in the program (practice_tool.h), and for a
// practice point its slot. Held, a button acts again at the tool's pace (the program's).
const kTools = {
  pause: {number: 0},
  step: {number: 1},
  rewind: {number: 2},
  retry: {number: 5},
  slow: {number: 6},
  mark: {number: 7, slot: 0},
  tomark: {number: 8, slot: 0},
};
// Where a key sits, by its USB usage, as the program knows the practice tools' keys: from the
// page's key codes, which name the place too.
const kUsages = {Backspace: 42, Pause: 72, Home: 74, End: 77, ArrowRight: 79, ArrowLeft: 80};
function UsageOf(code) {
  if (/^Key[A-Z]$/.test(code)) {
    return 4 + code.charCodeAt(3) - 65;
  }
  if (/^Digit[0-9]$/.test(code)) {
    return code === "Digit0" ? 39 : 30 + code.charCodeAt(5) - 49;
  }
  return kUsages[code];
}
const kPracticeSetting = "fuselark.practice";
const kPadSetting = "fuselark.pad";

const screenFrame = document.getElementById("screen-frame");
const tools = document.getElementById("tools");
const safeArea = document.getElementById("safe-area");
const practiceSwitch = document.getElementById("practice");
const padSwitch = document.getElementById("pad-switch");
const thumbPadElement = document.getElementById("thumb-pad");
const padArrows = document.getElementById("pad-arrows");
const padActions = document.getElementById("pad-actions");
const menuFocus = document.getElementById("menu-focus");
const loadingProgress = document.getElementById("loading-progress");
const canvas = document.getElementById("screen");
const context = canvas.getContext("2d", {alpha: false});
const errors = [];  // what the program wrote as errors
let running = false;  // between the program's start and its end
let loading = true;   // until the first picture or the first word that it failed
let stopped = false;  // the program has ended or failed, and the page has said so
let framePending = false;
let stylusPointer = null;
const keysHeld = new Set();

// What a test reads of the page: whether the game has ended, with what status, the game's
// whole record as the headless runner dumps it, and when the first picture was shown
// (milliseconds since the page was asked for).
const page = {
  ended: false,
  status: null,
  state: () => null,
  firstPictureMs: null,
  keyframeBytes: KeyframeBytes,
  gameMs: () => null,
};
window.fuselark = page;

// The page laid out for the room it has now (page/layout.js).
function Layout() {
  Arrange({frame: screenFrame, canvas, controls: tools, safe: safeArea,
           pad: {element: thumbPadElement, arrows: padArrows, actions: padActions,
                 wanted: touchScreen && padWanted}});
}

// The device pixel ratio changes without a resize when the window moves to another screen.
function FitOnNewPixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener("change", () => {
    Layout();
    FitOnNewPixelRatio();
  }, {once: true});
}

function ClientPixel(event) {
  const box = canvas.getBoundingClientRect();
  return {
    x: Math.floor((event.clientX - box.left) * kWidth / box.width),
    y: Math.floor((event.clientY - box.top) * kHeight / box.height),
  };
}

// How long ago the browser made the event: a touch reaches the page a frame after the finger,
// and the game takes each input as made when it was.
function Age(event) {
  return Math.max(0, Math.round(performance.now() - event.timeStamp));
}

// The keyboard back to the game after a control was used by a pointer: with no focus ring,
// which is for those who move the focus by the keyboard.
function GiveGameTheKeyboard() {
  if (canvas.matches(":focus-visible")) {
    canvas.blur();  // the ring of a focus the keyboard gave goes with the tap
  }
  canvas.focus({preventScroll: true, focusVisible: false});
}

// The one stylus: a pointer on the canvas or on the thumb pad, one at a time. Whether the
// pointer is now the stylus, pressed at a client pixel.
function PressStylus(pointerId, x, y, event) {
  if (!running || stylusPointer !== null) {
    return false;
  }
  stylusPointer = pointerId;
  Module._WebStylusDown(x, y, Age(event));
  return true;
}

function LiftStylus(pointerId, event) {
  if (pointerId !== stylusPointer) {
    return;
  }
  stylusPointer = null;
  if (running) {
    Module._WebStylusUp(Age(event));
  }
}

function OnPointerDown(event) {
  event.preventDefault();
  GiveGameTheKeyboard();
  const point = ClientPixel(event);
  if (event.button !== 0 || point.x < 0 || point.y < 0 || point.x >= kWidth ||
      point.y >= kHeight || !PressStylus(event.pointerId, point.x, point.y, event)) {
    return;
  }
  canvas.setPointerCapture(event.pointerId);
}

function OnPointerUp(event) {
  LiftStylus(event.pointerId, event);
}

const thumbPad = SetUpThumbPad(thumbPadElement, {Press: PressStylus, Lift: LiftStylus});
// The thumb pad is for touch screens, on unless the player switched it off (kept for the next
// visit).
const touchScreen = matchMedia("(any-pointer: coarse)").matches;
let padWanted = localStorage.getItem(kPadSetting) !== "no";

function TogglePad() {
  padWanted = !padWanted;
  localStorage.setItem(kPadSetting, padWanted ? "yes" : "no");
  padSwitch.setAttribute("aria-pressed", String(padWanted));
  Layout();
}

// A finger that lands on one of the game's buttons (on the screen showing now) is the stylus
// at once: the browser is told straight away that no gesture starts there, so it holds
// nothing back to see. Elsewhere, and for a second finger, the touch stays the browser's, so
// that two fingers zoom the page.
function OnTouchStart(event) {
  if (!running || event.touches.length !== 1) {
    return;
  }
  const point = ClientPixel(event.changedTouches[0]);
  if (Module._WebTapRegionAt(point.x, point.y)) {
    event.preventDefault();
  }
}

// A replay has the practice tools whatever the switch says: it is sought with them.
const replaying = new URLSearchParams(location.search).has("replay") ||
                  new URLSearchParams(location.search).get("dropped") === "1";
// The practice tools: on from the switch (kept for the next visit) or `?practice=1`.
let practice = new URLSearchParams(location.search).get("practice") === "1" ||
               localStorage.getItem(kPracticeSetting) === "yes";

function ShowPractice() {
  practiceSwitch.setAttribute("aria-pressed", String(practice));
  for (const id of Object.keys(kTools)) {
    document.getElementById(id).hidden = !practice;
  }
  Layout();
}

function TogglePractice() {
  practice = !practice;
  localStorage.setItem(kPracticeSetting, practice ? "yes" : "no");
  ShowPractice();
  if (running) {
    Module._WebPractice(practice ? 1 : 0);
  }
}

// A tool's button pressed or let go: held, it acts again at the tool's own pace.
const held = new Set();  // tool names
function PressTool(name, down) {
  if (running && (practice || replaying)) {
    Module._WebToolButton(down ? 1 : 0, kTools[name].number, kTools[name].slot ?? 0);
  }
}

function HoldTool(name) {
  held.add(name);
  PressTool(name, true);
}

function LetGoOfTool(name) {
  if (held.delete(name)) {
    PressTool(name, false);
  }
}

function UseTool(name) {
  PressTool(name, true);
  PressTool(name, false);
}

// The game and its tools take the keys while the canvas or the page itself has the keyboard;
// a page control that has it takes its own (Enter and Space press a button). A key's release
// goes where its press went.
function GameHasKeyboard() {
  const focused = document.activeElement;
  return !focused || focused === canvas || focused === document.body ||
         focused === document.documentElement;
}

// Whether the key is one of the practice tools' (then it is theirs, never the game's): the
// program says, by the key's place. Off, the tools take none (a replay has them always).
const toolKeysHeld = new Set();  // the places of the keys the tools took the press of
function OnToolKey(event) {
  const usage = UsageOf(event.code);
  if (!running || usage === undefined || event.altKey || event.ctrlKey || event.metaKey) {
    return false;
  }
  const down = event.type === "keydown";
  if (down ? !GameHasKeyboard() : !toolKeysHeld.has(usage)) {
    return false;
  }
  if (!Module._WebPracticeKey(down ? 1 : 0, usage, event.shiftKey ? 1 : 0, event.repeat ? 1 : 0)) {
    return false;
  }
  event.preventDefault();
  down ? toolKeysHeld.add(usage) : toolKeysHeld.delete(usage);
  return true;
}

function OnKey(event) {
  if (OnToolKey(event)) {
    return;
  }
  const key = kGameKeys[event.key];
  if (key === undefined || event.altKey || event.ctrlKey || event.metaKey || !running) {
    return;
  }
  const down = event.type === "keydown";
  if (down ? !GameHasKeyboard() : !keysHeld.has(key)) {
    return;
  }
  event.preventDefault();  // no scrolling
  down ? keysHeld.add(key) : keysHeld.delete(key);
  Module._WebKey(down ? 1 : 0, key, Age(event), 0);
}

// A key held while the page loses the keyboard is let go.
function ReleaseKeys() {
  for (const name of [...held]) {
    LetGoOfTool(name);
  }
  for (const usage of toolKeysHeld) {
    if (running) {
      Module._WebPracticeKey(0, usage, 0, 0);
    }
  }
  toolKeysHeld.clear();
  for (const key of keysHeld) {
    if (running) {
      Module._WebKey(0, key, 0, 0);
    }
  }
  keysHeld.clear();
}

function Present() {
  framePending = false;
  const pixels = Module._WebFrame();
  if (pixels) {
    const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, pixels, kWidth * kHeight * 4);
    context.putImageData(new ImageData(bytes, kWidth, kHeight), 0, 0);
    page.firstPictureMs ??= performance.now();
    const inPlay = running && Module._WebPadShown() !== 0;
    thumbPad.SetLive(inPlay);
    KeepScreenOn(inPlay);
    if (loading) {
      loading = false;
      HideNotice();
      KeepForOffline();
    }
  }
}

// The service worker keeps the page's files for offline play. Registered once the game
// shows, so that it takes what the page has loaded from the browser's cache rather than
// fetching it all again while the page still loads its own.
function KeepForOffline() {
  navigator.serviceWorker?.register("sw.js").catch(() => {});
}

// How much of the program has come, on the loading notice's bar.
function ShowProgress(loaded, total) {
  if (total) {
    loadingProgress.value = Math.min(1, loaded / total);
  }
}

function RequestFrame() {
  if (!framePending) {
    framePending = true;
    requestAnimationFrame(Present);
  }
}

// The program cannot start, or has stopped before its end: the page says why, in one line.
// The first word on it is the one that tells; what follows from it is not news.
function Stopped(status, text) {
  if (stopped) {
    return;
  }
  stopped = true;
  running = false;
  loading = false;
  page.ended = true;
  page.status = status;
  KeepScreenOn(false);
  ShowNotice(text, [PlayAgain]);
}

function GameEnded(status) {
  if (status !== 0) {
    Stopped(status, errors.length ? errors.join(" ")
                                  : `fuselark: the game stopped with status ${status}`);
    return;
  }
  Present();
  stopped = true;
  running = false;
  KeepScreenOn(false);
  page.ended = true;
  page.status = status;
  const recording = () => Module.FS.readFile(kRecordingPath, {encoding: "utf8"});
  ShowNotice("The game is over.", [PlayAgain, SaveRecording(recording)]);
}

function Failed(what) {
  Stopped(1, `fuselark: the game stopped: ${what}`);
}

// What an error thrown into the page says; the program throws its own as bare numbers.
function ErrorText(error) {
  if (typeof error === "number") {
    return "an error inside the program that nothing caught";
  }
  return error?.message ?? String(error);
}

async function Start() {
  const query = new URLSearchParams(location.search);
  const args = [];
  if (query.has("seed")) {
    args.push("--seed", query.get("seed"));
  }
  if (practice) {
    args.push("--practice");
  }
  if (query.get("menu-keys") === "no") {
    args.push("--no-menu-keys");
  }
  let replay = null;
  if (query.get("dropped") === "1") {
    replay = TakeDroppedReplay();
    if (!replay) {
      Stopped(2, "fuselark: the dropped recording is no longer kept (it plays once)");
      return;
    }
    args.push("--replay", replay.name);
  } else if (query.has("replay")) {
    const name = query.get("replay");
    try {
      replay = {name, bytes: await FetchReplay(name)};
    } catch (error) {
      Stopped(2, error.message);
      return;
    }
    args.push("--replay", name);
  }
  window.Module = {
    arguments: args,
    preRun: [() => {
      if (replay) {
        Module.FS.writeFile(replay.name, replay.bytes);
      }
    }],
    onRuntimeInitialized: () => {
      running = !stopped;
      page.state = () => Module.UTF8ToString(Module._WebStateJson());
      thumbPad.Start(JSON.parse(Module.UTF8ToString(Module._WebPadButtons())));
      page.gameMs = () => Module._WebGameMs();
    },
    onAbort: (what) => Failed(what ?? "the program gave up"),
    instantiateWasm: (imports, receive) => {
      InstantiateProgram("fuselark.wasm", imports, ShowProgress)
          .then((result) => receive(result.instance), (error) => Failed(ErrorText(error)));
      return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      errors.push(text);
    },
    requestFrame: RequestFrame,
    gameEnded: GameEnded,
    menuFocus: (name) => {
      menuFocus.textContent = name;
    },
    keepKeyframe: KeepKeyframe,
    takeKeyframe: TakeKeyframe,
    dropKeyframe: DropKeyframe,
  };
  const program = document.createElement("script");
  program.src = "fuselark.js";
  program.addEventListener("error", () => Failed("fuselark.js cannot be loaded"));
  document.body.appendChild(program);
}

// A recording dropped on the page is replayed: the page opens again to play it. One that
// cannot be kept is said for a moment, and the game goes on.
addEventListener("dragover", (event) => {
  if (event.dataTransfer?.types.includes("Files")) {
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
  }
});
addEventListener("drop", (event) => {
  const file = event.dataTransfer?.files[0];
  if (!file) {
    return;
  }
  event.preventDefault();
  KeepDroppedReplay(file).then(() => {
    // The recording's own seed: not the one of the game it ends.
    const address = new URL(location.href);
    address.searchParams.delete("replay");
    address.searchParams.delete("seed");
    address.searchParams.set("dropped", "1");
    location.assign(address.href);
  }, (error) => {
    if (!stopped) {
      ShowNotice(error.message);
      setTimeout(() => stopped || HideNotice(), 4000);
    }
  });
});
addEventListener("error", (event) => Failed(ErrorText(event.error ?? event.message)));
addEventListener("unhandledrejection", (event) => Failed(ErrorText(event.reason)));
ShowPractice();
practiceSwitch.addEventListener("click", (event) => {
  TogglePractice();
  if (event.detail > 0) {  // a pointer's click, not the keyboard's Enter or Space
    GiveGameTheKeyboard();
  }
});
for (const name of Object.keys(kTools)) {
  const button = document.getElementById(name);
  // A finger or the mouse holds the tool; the keyboard's Enter or Space clicks it once.
  button.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    button.setPointerCapture(event.pointerId);
    HoldTool(name);
  });
  for (const end of ["pointerup", "pointercancel", "lostpointercapture"]) {
    button.addEventListener(end, () => LetGoOfTool(name));
  }
  button.addEventListener("click", (event) => {
    if (event.detail === 0) {
      UseTool(name);
    }
  });
}
SetUpFullScreenButton(document.getElementById("fullscreen"), (event) => {
  if (event.detail > 0) {
    GiveGameTheKeyboard();
  }
});
padSwitch.hidden = !touchScreen;
padSwitch.setAttribute("aria-pressed", String(padWanted));
padSwitch.addEventListener("click", (event) => {
  TogglePad();
  if (event.detail > 0) {
    GiveGameTheKeyboard();
  }
});
const kArrowUsages = {0x25: kUsages.ArrowLeft, 0x27: kUsages.ArrowRight};
WatchGamepads({
  Key: (down, key, ageMs) => {
    if (!running) {
      return;
    }
    // A replay's d-pad seeks, as its arrow keys do.
    if (replaying && key in kArrowUsages) {
      Module._WebPracticeKey(down ? 1 : 0, kArrowUsages[key], 0, 0);
      return;
    }
    Module._WebKey(down ? 1 : 0, key, ageMs, 1);
  },
  Tool: (name, down) => (down ? HoldTool(name) : LetGoOfTool(name)),
  Practice: () => practice || replaying,
});
Layout();
FitOnNewPixelRatio();
// Whenever the viewport's size has changed, once the browser has laid it out: a resize event
// can come while the layout viewport is still on its way to its new size.
new ResizeObserver(Layout).observe(safeArea);
canvas.addEventListener("pointerdown", OnPointerDown);
canvas.addEventListener("pointerup", OnPointerUp);
canvas.addEventListener("pointercancel", OnPointerUp);
canvas.addEventListener("touchstart", OnTouchStart, {passive: false});
canvas.addEventListener("contextmenu", (event) => event.preventDefault());
addEventListener("keydown", OnKey);
addEventListener("keyup", OnKey);
addEventListener("blur", ReleaseKeys);
document.addEventListener("visibilitychange", () => {
  if (running) {
    Module._WebPageVisible(document.visibilityState === "visible" ? 1 : 0);
  }
});
Start();
