// The web edition in a real browser: Debian's Chromium, headless, driven by playwright-core.
// The page is served from a copy of its folder on 127.0.0.1; the native program's headless
// runner says what the page must show and where its games must end.
//
//   node tests/web/page_test.js PAGE_DIR FUSELARK
//   FUSELARK_WEB_TESTS=PlayOnAPhone,Loading node tests/web/page_test.js ...   (only those)
"use strict";

const {chromium} = require("playwright-core");
const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {ReadPng, ReadPix, Difference, Region} = require("./pictures.js");
const {Serve, Origin, StopServing} = require("./page_server.js");

const kWidth = 240;
const kHeight = 294;
const kTile = 20;
const kSeed = 9;  // a board whose top row is open for the walk to the right
const kRepository = path.resolve(__dirname, "../..");
const kMaxReplayBytes = 64 * 1024 * 1024;  // the largest script the program reads

const [pageDir, fuselark] = process.argv.slice(2).map((name) => path.resolve(name));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "fuselark-web-"));
const site = path.join(work, "site");
let failures = 0;
let passes = 0;

function Check(condition, what, detail = "") {
  if (condition) {
    passes += 1;
    console.log(`PASS: ${what}`);
  } else {
    failures += 1;
    console.log(`FAIL: ${what}${detail ? `: ${detail}` : ""}`);
  }
  return condition;
}

// ---- The native program.

// What the headless runner shows at the end of a script.
function HeadlessPicture(name, script) {
  const scriptFile = path.join(work, `${name}.scn`);
  const picture = path.join(work, `${name}.png`);
  fs.writeFileSync(scriptFile, script);
  childProcess.execFileSync(fuselark, ["--headless", "--script", scriptFile, "--screenshot",
                                       picture]);
  return ReadPng(fs.readFileSync(picture), picture);
}

// The title of the game of kSeed, as the headless runner shows it.
let titlePicture = null;
function Title() {
  titlePicture ??= HeadlessPicture("title", `seed ${kSeed}\nwait 100\n`);
  return titlePicture;
}

// The game's record as the headless runner dumps it at the end of a script.
function HeadlessState(scriptFile) {
  const dump = `${scriptFile}.json`;
  childProcess.execFileSync(fuselark, ["--headless", "--script", scriptFile, "--dump-state", dump]);
  return fs.readFileSync(dump, "utf8");
}

// The one line the headless runner refuses a script of the page's folder with.
function HeadlessRefusal(name) {
  try {
    childProcess.execFileSync(fuselark, ["--headless", "--script", name],
                              {cwd: site, stdio: "pipe"});
  } catch (error) {
    return error.stderr.toString().trim();
  }
  return `the headless runner plays ${name}`;
}

// A sprite of the game's art (resources/sprites/*.pix).
function Sprite(name) {
  return ReadPix(path.join(kRepository, "resources/sprites", name));
}

// ---- The page.

// The pixels come as one base64 text: as a list of numbers they took a second or two to pass
// on two processors, and the polls of Until saw a picture every second or two.
async function CanvasPicture(page) {
  const encoded = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, 240, 294).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  const bytes = Buffer.from(encoded, "base64");
  const pixels = new Array(kWidth * kHeight);
  for (let i = 0; i < pixels.length; ++i) {
    pixels[i] = bytes[4 * i] << 16 | bytes[4 * i + 1] << 8 | bytes[4 * i + 2];
  }
  return {width: kWidth, height: kHeight, pixels};
}

async function State(page) {
  return page.evaluate(() => window.fuselark?.state() ?? null);
}

// Polls until check(picture, state) gives "" (returned as ""), or gives its last complaint
// after timeoutMs.
async function Until(page, check, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const state = await State(page);
    const complaint = check(await CanvasPicture(page), state ? JSON.parse(state) : null);
    if (!complaint || Date.now() > end) {
      return complaint;
    }
    await page.waitForTimeout(25);
  }
}

// The pointer on a client pixel of the game.
async function ClientPoint(page, x, y) {
  const box = await page.locator("#screen").boundingBox();
  return {x: box.x + (x + 0.5) * box.width / kWidth, y: box.y + (y + 0.5) * box.height / kHeight};
}

async function Tap(page, x, y) {
  const point = await ClientPoint(page, x, y);
  await page.mouse.click(point.x, point.y);
}

// Holds a key until the state satisfies done(state), at most timeoutMs.
async function HoldKeyUntil(page, key, done, timeoutMs = 3000) {
  await page.keyboard.down(key);
  const end = Date.now() + timeoutMs;
  let state = JSON.parse(await State(page));
  while (!done(state) && Date.now() < end) {
    await page.waitForTimeout(10);
    state = JSON.parse(await State(page));
  }
  await page.keyboard.up(key);
  return state;
}

// A page of the site at origin (that of the test's own server unless given); before it loads,
// prepare(page) when given.
async function OpenPage(browser, query, options = {}, at = origin, prepare = null) {
  const context = await browser.newContext({viewport: {width: 800, height: 700}, ...options});
  const page = await context.newPage();
  await prepare?.(page);
  // Each time a picture is put on the canvas.
  await page.addInitScript(() => {
    window.picturesShown = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
      window.picturesShown.push(performance.now());
      return put.apply(this, args);
    };
  });
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") {
      console.log(`page console: ${message.text()}`);
    }
  });
  await page.goto(`${at}/${query}`);
  return {context, page};
}

// ---- The tests.

let origin = "";

// Saves the page's recording of the game as NAME (the "Save the recording" button) and checks
// that the headless runner, playing it, ends where the page's game ended.
async function CheckSavedRecording(page, name, what) {
  const download = page.waitForEvent("download");
  await page.click("#save");
  const recording = path.join(work, name);
  await (await download).saveAs(recording);
  const played = await State(page);
  const replayed = HeadlessState(recording);
  Check(played === replayed, what, FirstDifference(played, replayed));
  return {recording, played};
}

// The screen's wake lock as a browser gives it, replaced in the page: window.wakeLog lists
// each request and release.
async function RecordWakeLock(page) {
  await page.addInitScript(() => {
    window.wakeLog = [];
    const wakeLock = {
      request: async (type) => {
        window.wakeLog.push(`request ${type}`);
        return {release: async () => window.wakeLog.push("release"), addEventListener() {}};
      },
    };
    Object.defineProperty(navigator, "wakeLock", {value: wakeLock, configurable: true});
  });
}

// The app as a browser installs it: no installability error, icons of 192 and 512 points, a
// maskable one whose icon lies inside the safe zone (the circle of 80% of its side) on one
// colour, and an id.
async function CheckInstallable(context, page) {
  const session = await context.newCDPSession(page);
  // Less the one the test's own browser context brings: it is an incognito one.
  const installabilityErrors =
      (await session.send("Page.getInstallabilityErrors"))
          .installabilityErrors.filter((error) => error.errorId !== "in-incognito");
  await session.detach();
  const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
  const sizes = manifest.icons.map((icon) => icon.sizes);
  const maskable = manifest.icons.find((icon) => icon.purpose === "maskable");
  let outside = "no maskable icon";
  if (maskable) {
    const icon = ReadPng(fs.readFileSync(path.join(site, maskable.src)), maskable.src);
    const centre = icon.width / 2;
    const colours = new Set();
    for (let y = 0; y < icon.height; ++y) {
      for (let x = 0; x < icon.width; ++x) {
        if (Math.hypot(x + 0.5 - centre, y + 0.5 - centre) > 0.4 * icon.width) {
          colours.add(icon.pixels[y * icon.width + x]);
        }
      }
    }
    outside = colours.size === 1 && icon.width === 512 ? "" : `${colours.size} colours outside`;
  }
  Check(!installabilityErrors.length && sizes.includes("192x192") && sizes.includes("512x512") &&
            !outside && typeof manifest.id === "string",
        "the app installs with no error, with icons of 192 and 512, a maskable one and an id",
        `${JSON.stringify(installabilityErrors)}; ${sizes.join(" ")}; ${outside}; ` +
            `id ${manifest.id}`);
}

// Start, walk, a bomb, the About dialog, the game's end and its recording, in one game.
async function PlayOneGame(browser) {
  const {context, page} =
      await OpenPage(browser, `?seed=${kSeed}`, {}, origin, RecordWakeLock);
  const requests = [];
  context.on("request", (request) => requests.push(request.url()));

  const title = Title();
  const about = HeadlessPicture("about", `seed ${kSeed}\nwait 100\ntap 30 270\nwait 100\n`);
  const board = HeadlessPicture("board", `seed ${kSeed}\nwait 100\ntap 30 245\nwait 2100\n`);

  let complaint = await Until(page, (p) => Difference(p, title, 0, 0));
  Check(!complaint, "the page shows the title", complaint);
  console.log(`the first picture was shown ${
      Math.round(await page.evaluate(() => window.fuselark.firstPictureMs))} ms after the page ` +
              "was asked for");
  const box = await page.locator("#screen").boundingBox();
  Check(box.width === 2 * kWidth && box.height === 2 * kHeight,
        "the canvas is scaled 2x in an 800 x 700 window", JSON.stringify(box));
  const rendering = await page.evaluate(
      () => getComputedStyle(document.getElementById("screen")).imageRendering);
  Check(rendering === "pixelated", "the canvas is drawn with sharp pixels", rendering);
  Check(await page.title() === "Fuselark", "the page is titled Fuselark");
  await CheckAccessible(context, page);
  let faults = await AccessibilityFaults(page);
  Check(!faults, "axe-core finds nothing wrong on the title", faults);
  await CheckInstallable(context, page);

  await Tap(page, 30, 270);
  complaint = await Until(page, (p) => Difference(p, about, 0, 0));
  Check(!complaint, "a tap on About opens the dialog over the title", complaint);
  Check(await page.evaluate(() => document.activeElement.id) === "screen",
        "the canvas has the keyboard at the first tap");
  await page.keyboard.press("Enter");
  // Enter taps the dialog's OK, as the keyboard's menus do; the title is back with the focus
  // ring of the keyboard's menus around Start (2..64 x 230..262), the rest as it was.
  const apartFromTheRing = (p) =>
      Difference(p, Region(title, 0, 0, kWidth, 230), 0, 0) ||
      Difference(p, Region(title, 65, 230, kWidth - 65, 33), 65, 230) ||
      Difference(p, Region(title, 0, 263, kWidth, kHeight - 263), 0, 263);
  complaint = await Until(page, apartFromTheRing);
  Check(!complaint, "Enter closes the About dialog", complaint);

  await Tap(page, 30, 245);
  const pillarsShown = (p) => {
    for (let row = 1; row < 13; row += 2) {
      for (let col = 1; col < 11; col += 2) {
        const x = col * kTile;
        const y = row * kTile;
        const wrong = Difference(p, Region(board, x, y, kTile, kTile), x, y);
        if (wrong) {
          return `pillar at tile (${col}, ${row}): ${wrong}`;
        }
      }
    }
    return "";
  };
  complaint = await Until(page, pillarsShown);
  Check(!complaint, "Start shows the board's pillars", complaint);
  faults = await AccessibilityFaults(page);
  Check(!faults, "axe-core finds nothing wrong in play", faults);
  const picture = await CanvasPicture(page);
  complaint = Difference(picture, Region(board, 0, 261, 150, 33), 0, 261) ||
              Difference(picture, Region(board, 150, 262, 35, 30), 150, 262) ||
              Difference(picture, Region(board, 220, 0, 20, 260), 220, 0);
  Check(!complaint, "the control pad, the panel's labels and the border are drawn", complaint);

  const player = Sprite("player.pix");
  const start = JSON.parse(await State(page));
  let state = await HoldKeyUntil(page, "ArrowRight", (s) => s.playerX >= start.playerX + 2 * kTile);
  Check(state.playerX >= start.playerX + 2 * kTile && state.playerY === start.playerY,
        "holding the right arrow walks the player right",
        `from (${start.playerX}, ${start.playerY}) to (${state.playerX}, ${state.playerY})`);
  complaint = await Until(page, (p, s) => Difference(p, player, s.playerX, s.playerY));
  Check(!complaint, "the player is drawn where it walked to", complaint);
  state = JSON.parse(await State(page));
  complaint = Difference(await CanvasPicture(page), Sprite("floor.pix"), start.playerX,
                         start.playerY);
  Check(!complaint, "the floor shows where the player started", complaint);

  await page.keyboard.press("Enter");
  const laid = JSON.parse(await State(page));
  state = await HoldKeyUntil(page, "ArrowRight", (s) => s.playerX >= state.playerX + 2 * kTile);
  const bombs = [Sprite("bomb_small.pix"), Sprite("bomb_large.pix")];
  complaint = await Until(page, (p, s) => {
    if (s.bombReady !== 0) {
      return `no bomb lies (bombReady ${s.bombReady})`;
    }
    const wrong = bombs.map((bomb) => Difference(p, bomb, s.bombX, s.bombY));
    return wrong.includes("") ? "" : wrong[0];
  }, 2000);
  state = JSON.parse(await State(page));
  // The bomb lies on the tile nearest to the player.
  const tileOf = (v) => Math.floor((v + kTile / 2) / kTile) * kTile;
  Check(!complaint && state.bombX === tileOf(laid.playerX) && state.bombY === tileOf(laid.playerY),
        "Enter lays a bomb, drawn on the player's tile",
        complaint || `bomb at (${state.bombX}, ${state.bombY}), player was at ` +
                         `(${laid.playerX}, ${laid.playerY})`);

  // Hidden, the page's clock stops and nothing moves; shown again, the game goes on.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState",
                          {value: h ? "hidden" : "visible", configurable: true});
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  // What fell due before is handled (however late the page gets to it); then nothing moves.
  let frozen = await State(page);
  for (const end = Date.now() + 5000; Date.now() < end;) {
    await page.waitForTimeout(100);
    const now = await State(page);
    if (now === frozen) {
      break;
    }
    frozen = now;
  }
  await page.waitForTimeout(700);
  const stillFrozen = await State(page);
  await setHidden(false);
  await page.waitForTimeout(700);
  Check(frozen === stillFrozen && (await State(page)) !== frozen,
        "while the page is hidden the game stands still, and goes on when it is shown",
        frozen === stillFrozen ? "nothing moved once it was shown"
                               : FirstDifference(frozen, stillFrozen));

  await Tap(page, 140, 270);  // quit to the title
  Check(!await Until(page, (p, s) => (s.onTitle === 1 ? "" : "not on the title")),
        "the pad's quit button goes back to the title");
  // Held in play, let go while hidden, held again once seen, let go on the title.
  const wakeLog = await page.waitForFunction(() => window.wakeLog.length >= 4 && window.wakeLog,
                                             null, {timeout: 3000})
                      .then((log) => log.jsonValue(), () => page.evaluate(() => window.wakeLog));
  Check(wakeLog.join() === "request screen,release,request screen,release",
        "the screen is kept on in play, and let go while hidden and on the title",
        wakeLog.join(", "));
  await Tap(page, 200, 240);  // Exit
  await page.waitForFunction(() => window.fuselark.ended, null, {timeout: 5000});
  Check(await page.locator("#notice").isVisible() &&
            (await page.locator("#notice-text").textContent()) === "The game is over.",
        "when the program ends the page says the game is over");
  faults = await AccessibilityFaults(page);
  Check(!faults, "axe-core finds nothing wrong on the notice of the game's end", faults);
  // The keyboard goes round the notice's buttons, both ways, never to the game beneath it.
  const focused = [];
  for (const key of ["Tab", "Tab", "Tab", "Shift+Tab", "Shift+Tab", "Shift+Tab"]) {
    await page.keyboard.press(key);
    focused.push(await page.evaluate(() => document.activeElement.id ||
                                            document.activeElement.tagName));
  }
  Check(focused.every((id) => id === "again" || id === "save") && new Set(focused).size === 2,
        "Tab and Shift+Tab stay on the notice's buttons", focused.join(" "));

  const {recording, played} = await CheckSavedRecording(
      page, "played.scn", "the saved recording replays headless to the same end");

  const foreign = requests.filter((url) => !url.startsWith(`${origin}/`));
  Check(foreign.length === 0, "the page asks for nothing but its own files", foreign.join(" "));

  // Offline now: the service worker has kept the page's files.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.click("#again");
  complaint = await Until(page, (p) => Difference(p, title, 0, 0));
  Check(!complaint, "offline, Play again starts a new game from the kept files", complaint);
  await page.goto(`${origin}/?replay=played.scn`);
  await page.waitForFunction(() => window.fuselark.ended, null, {timeout: 5000});
  const offlineText = await page.locator("#notice-text").textContent();
  Check(offlineText === "fuselark: played.scn: cannot read: the page is offline",
        "offline, ?replay= says it cannot read the recording", offlineText);
  await context.close();
  return {recording, played};
}

// On a phone the canvas fills the screen at the largest whole factor of device pixels, and a
// finger is the stylus.
async function PlayOnAPhone(browser) {
  const {context, page} = await OpenPage(browser, `?seed=${kSeed}`, {
    viewport: {width: 390, height: 844},
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  await page.waitForFunction(() => window.fuselark.firstPictureMs !== null);
  const box = await page.locator("#screen").boundingBox();
  // 390 x 844 points are 1170 x 2532 device pixels: 4 device pixels a game pixel fit.
  Check(box.width * 3 === 4 * kWidth && box.height * 3 === 4 * kHeight,
        "on a phone the canvas is 4 device pixels a game pixel", JSON.stringify(box));
  const start = await ClientPoint(page, 30, 245);
  await page.touchscreen.tap(start.x, start.y);
  const complaint = await Until(page, (p, s) => (s.onTitle === 0 ? "" : "still on the title"));
  Check(!complaint, "a finger on Start starts the game", complaint);
  await TouchAsFastAsAMouse(context, page);
  await ThumbPad(context, page);
  await context.close();
}

// The page's recording of the game so far.
async function RecordingSoFar(page) {
  return page.evaluate(() => Module.FS.readFile("/recording.scn", {encoding: "utf8"}));
}

// The thumb pad under the game: six buttons for thumbs, each a press of the game's own pad
// button while held, recorded as that; a second finger meanwhile is no stylus, as on the
// game's pad. Its switch hides it.
async function ThumbPad(context, page) {
  const buttons = await page.evaluate(() => [...document.querySelectorAll("#thumb-pad button")]
                                                .map((button) => {
                                                  const box = button.getBoundingClientRect();
                                                  return {
                                                    name: button.dataset.pad,
                                                    size: Math.min(box.width, box.height),
                                                    live: button.ariaDisabled === "false",
                                                    x: box.x + box.width / 2,
                                                    y: box.y + box.height / 2,
                                                  };
                                                }));
  Check(buttons.length === 6 && buttons.every((b) => b.size >= 48 && b.live),
        "in play a phone shows the thumb pad's six buttons, each at least 48 points",
        JSON.stringify(buttons));
  const right = buttons.find((b) => b.name === "Right");
  const session = await context.newCDPSession(page);
  const start = JSON.parse(await State(page));
  await session.send("Input.dispatchTouchEvent",
                     {type: "touchStart", touchPoints: [{x: right.x, y: right.y}]});
  await page.waitForFunction((x) => JSON.parse(window.fuselark.state()).playerX >= x + 20,
                             start.playerX, {timeout: 3000})
      .catch(() => {});
  const bomb = await ClientPoint(page, 113, 277);  // the game's own Bomb button
  await session.send("Input.dispatchTouchEvent",
                     {type: "touchStart", touchPoints: [{x: right.x, y: right.y}, bomb]});
  await session.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  await session.detach();
  await page.waitForFunction(async () => /press 88 277\n(at \d+\n)?release\n/.test(
                                 Module.FS.readFile("/recording.scn", {encoding: "utf8"})),
                             null, {timeout: 3000})
      .catch(() => {});
  const recording = await RecordingSoFar(page);
  const state = JSON.parse(await State(page));
  Check(state.playerX >= start.playerX + 20 && state.bombReady === start.bombReady &&
            /press 88 277\n(at \d+\n)?release\n/.test(recording) &&
            !recording.includes("press 113 277"),
        "a finger held on the thumb pad's right arrow walks the player, recorded as the game's " +
            "own right arrow; a second finger meanwhile lays no bomb",
        `x ${start.playerX} to ${state.playerX}, bombReady ${state.bombReady}; ` +
            recording.split("\n").slice(-8).join(" | "));

  const tapSwitch = async () => {  // where it is now: the page is laid out again each time
    const box = await page.locator("#pad-switch").boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  };
  const padShown = () => page.evaluate(() => !document.getElementById("thumb-pad").hidden);
  await tapSwitch();
  const hidden = !await padShown();
  const kept = await page.evaluate(() => localStorage.getItem("fuselark.pad"));
  await tapSwitch();
  Check(hidden && kept === "no" && await padShown(),
        "the Pad switch hides the thumb pad and shows it again, and the page keeps the choice");
}

// The longest time between two pictures put on the canvas from 100 ms before to 250 ms after
// each of a few taps on the pad's arrows, left and right by turns, by the finger or the
// mouse; the median of those. In play a picture comes every animation frame.
async function GapAroundTaps(context, page, by) {
  const session = await context.newCDPSession(page);
  const gaps = [];
  for (let i = 0; i < 5; ++i) {
    const point = await ClientPoint(page, i % 2 ? 10 : 88, 275);
    const at = await page.evaluate(() => performance.now());
    if (by === "finger") {
      await session.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [point]});
      await page.waitForTimeout(100);
      await session.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    } else {
      await page.mouse.move(point.x, point.y);
      await page.mouse.down();
      await page.waitForTimeout(100);
      await page.mouse.up();
    }
    await page.waitForFunction((t) => performance.now() > t + 250, at);
    gaps.push(await page.evaluate((t) => {
      const shown = window.picturesShown.filter((ms) => ms > t - 100 && ms < t + 250);
      return Math.max(...shown.slice(1).map((ms, k) => ms - shown[k]));
    }, at));
  }
  await session.detach();
  return gaps.sort((a, b) => a - b)[2];
}

// A finger on the pad is taken as soon as the mouse is: the browser is never left to wait
// and see whether the touch starts a gesture, holding the picture meanwhile.
async function TouchAsFastAsAMouse(context, page) {
  await page.waitForFunction(() => window.picturesShown.length > 30);
  const mouse = await GapAroundTaps(context, page, "mouse");
  const finger = await GapAroundTaps(context, page, "finger");
  Check(finger < mouse + 20, "around a tap of a finger the pictures come as around the mouse's",
        `the longest gap ${Math.round(finger)} ms by a finger, ${Math.round(mouse)} ms by the ` +
            "mouse (medians)");
}

// A keyboard user sees where the keyboard is; a screen reader is told what the canvas is and
// how the game is played; the page can be zoomed.
async function CheckAccessible(context, page) {
  // The ring is drawn round the canvas's frame, which is as large as the canvas is shown.
  const ring = () => page.evaluate(() => {
    const style = getComputedStyle(document.getElementById("screen-frame"));
    return {focused: document.activeElement.id, style: style.outlineStyle,
            width: style.outlineWidth};
  });
  const before = await ring();
  await page.keyboard.press("Tab");
  const after = await ring();
  Check(before.style === "none" && after.focused === "screen" && after.style !== "none" &&
            parseFloat(after.width) >= 2,
        "Tab takes the keyboard to the canvas, which shows a focus ring",
        `${JSON.stringify(before)} then ${JSON.stringify(after)}`);
  // A tap gives the game the keyboard without the ring, which is for the keyboard's users.
  await Tap(page, 120, 100);  // on none of the title's buttons
  const tapped = await ring();
  Check(tapped.focused === "screen" && tapped.style === "none",
        "a tap gives the canvas the keyboard, with no focus ring", JSON.stringify(tapped));
  // Tab goes on to the Practice switch, where Enter and Space press the switch and the game
  // takes neither: the game's next key finds it still on the title.
  await page.keyboard.press("Tab");
  const onSwitch = await page.evaluate(() => ({
    focused: document.activeElement.id,
    ring: document.activeElement.matches(":focus-visible"),
  }));
  const pressed = () => page.locator("#practice").getAttribute("aria-pressed");
  const was = await pressed();
  await page.keyboard.press("Enter");
  const toggled = await pressed();
  await page.keyboard.press(" ");
  const back = await pressed();
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("ArrowDown");
  await Until(page, (p) => (p.pixels[246 * kWidth + 3] === 0xffe040 ? "" : "no menu focus yet"));
  const state = JSON.parse(await State(page));
  Check(onSwitch.focused === "practice" && onSwitch.ring && toggled !== was && back === was &&
            state.onTitle === 1,
        "Enter and Space toggle the focused Practice switch, and never reach the game",
        `${JSON.stringify(onSwitch)}, pressed ${was} ${toggled} ${back}, onTitle ${state.onTitle}`);
  const viewport = await page.locator("meta[name=viewport]").getAttribute("content");
  Check(!/user-scalable\s*=\s*(no|0)|maximum-scale/.test(viewport), "the page can be zoomed",
        viewport);
  // What the browser tells a screen reader of the canvas.
  const session = await context.newCDPSession(page);
  const {nodes} = await session.send("Accessibility.getFullAXTree");
  const canvas = nodes.find((node) => node.name?.value === "Fuselark" && !node.ignored &&
                                      node.role?.value === "application");
  const description = canvas?.description?.value || "";
  Check(/arrow keys/.test(description) && /Enter/.test(description) && /tap/.test(description),
        "a screen reader is told the canvas is the game, and its keys", description);
  await session.detach();
}

// Bytes that look like nothing, the same in every run.
function RandomBytes(count, seed) {
  const bytes = Buffer.alloc(count);
  let x = seed;
  for (let i = 0; i < count; ++i) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    bytes[i] = x >>> 24;
  }
  return bytes;
}

// Answers for a replay larger than the program reads: one that says its length and then sends
// no more, and one that says nothing and sends it all.
function TooLongAnswer(response) {
  response.writeHead(200, {"Content-Type": "text/plain", "Content-Length": kMaxReplayBytes + 1});
  response.write("# the start of a long recording\n");
}

function EndlessAnswer(response) {
  response.writeHead(200, {"Content-Type": "text/plain"});
  const block = Buffer.from(`${"#".repeat(63)}\n`.repeat(1024));
  let sent = 0;
  const more = () => {
    while (sent <= kMaxReplayBytes) {
      sent += block.length;
      if (!response.write(block)) {
        response.once("drain", more);
        return;
      }
    }
    response.end();
  };
  more();
}

// A recording of the page's folder played in the page ends where the headless runner ends it;
// one that cannot be replayed, or a program that cannot run, is refused in one line on the
// page, which says so over the canvas.
async function Replay(browser, server, recording) {
  fs.copyFileSync(recording, path.join(site, "played.scn"));
  fs.writeFileSync(path.join(site, "checks.scn"), "seed 3\nwait 100\nexpect onTitle 1\n");
  fs.writeFileSync(path.join(site, "random.scn"), RandomBytes(4096, 7));
  fs.writeFileSync(path.join(site, "unknown.scn"), "seed 3\nwait 100\njump 4\n");
  const tooLarge = (name) => `fuselark: ${name}: cannot read: it is larger than 64 MB`;
  const cases = [
    {file: "played.scn", status: 0, state: HeadlessState(recording)},
    {file: "checks.scn", status: 2, text: "fuselark: checks.scn:3: only input can be replayed"},
    {file: "missing.scn", status: 2, text: "fuselark: missing.scn: cannot read: 404 Not Found"},
    {file: "../sw.js", status: 2, text: "fuselark: '../sw.js' is not a file of the page's folder"},
    {file: "random.scn", status: 2, text: HeadlessRefusal("random.scn")},
    {file: "unknown.scn", status: 2, text: HeadlessRefusal("unknown.scn")},
    {file: "index.html", status: 2, text: HeadlessRefusal("index.html")},
    {file: "long.scn", status: 2, text: tooLarge("long.scn"), answers: {"long.scn": TooLongAnswer}},
    {file: "endless.scn", status: 2, text: tooLarge("endless.scn"),
     answers: {"endless.scn": EndlessAnswer}},
    {query: "?seed=18446744073709551616", status: 2, text: "fuselark: --seed: " +
     "'18446744073709551616' is not a whole number from 0 to 18446744073709551615"},
    {query: `?seed=${kSeed}`, what: "a broken program", status: 1,
     text: /^fuselark: the game stopped: \S/,
     answers: {"fuselark.wasm": (response) => response.end("not a program")}},
  ];
  for (const c of cases) {
    Object.assign(server.answers, c.answers);
    const query = c.query || `?replay=${encodeURIComponent(c.file)}`;
    const {context, page} = await OpenPage(browser, query);
    const ended = await page.waitForFunction(() => window.fuselark.ended, null,
                                             {timeout: c.state ? 60000 : 10000})
                      .catch(() => false);
    const status = await page.evaluate(() => window.fuselark.status);
    const text = await page.locator("#notice-text").textContent();
    const shown = await page.locator("#notice").isVisible();
    if (c.state) {
      const state = await State(page);
      Check(status === c.status && state === c.state,
            `${query} ends where the headless runner ends it`,
            `status ${status}; ${FirstDifference(state, c.state)}`);
    } else {
      const said = c.text instanceof RegExp ? c.text.test(text) : text === c.text;
      Check(ended && status === c.status && said && shown && !text.includes("\n"),
            `${c.what || query} is refused in one line, shown over the canvas`,
            `status ${status}, ${shown ? "shown" : "not shown"}: ${text} (not ${c.text})`);
    }
    await context.close();
    for (const name of Object.keys(c.answers || {})) {
      delete server.answers[name];
    }
  }
}

// At device pixel ratios that are not whole numbers, every pixel of the canvas still covers
// whole device pixels of the screen, all of one colour: no row or column blends with the next.
async function WholeDevicePixels(browser) {
  const title = Title();
  for (const ratio of [1.25, 1.75]) {
    const {context, page} = await OpenPage(browser, `?seed=${kSeed}`, {deviceScaleFactor: ratio});
    const complaint = await Until(page, (p) => Difference(p, title, 0, 0));
    const box = await page.locator("#screen").boundingBox();
    const screen = ReadPng(await page.screenshot(), "the screenshot");
    // Where the layout puts the canvas, in device pixels, to within its 1/64 of a pixel.
    const [left, top, width, height] = [box.x, box.y, box.width, box.height].map((v) => v * ratio);
    const scale = Math.round(width / kWidth);
    const near = (v, whole) => Math.abs(v - whole) < 1 / 32;
    let wrong = complaint ||
                (near(left, Math.round(left)) && near(top, Math.round(top)) &&
                         near(width, scale * kWidth) && near(height, scale * kHeight)
                     ? ""
                     : `the canvas lies at ${left}, ${top}, ${width} x ${height} device pixels`);
    for (let y = 0; !wrong && y < kHeight * scale; ++y) {
      for (let x = 0; !wrong && x < kWidth * scale; ++x) {
        const got = screen.pixels[(Math.round(top) + y) * screen.width + Math.round(left) + x];
        const want = title.pixels[Math.floor(y / scale) * kWidth + Math.floor(x / scale)];
        if (got !== want) {
          wrong = `device pixel (${x}, ${y}) of the canvas is ${got.toString(16)}, not ` +
                  `${want.toString(16)}`;
        }
      }
    }
    Check(!wrong, `at ${ratio} device pixels a point, each game pixel is ${scale} x ${scale} ` +
                      "device pixels of its own colour", wrong);
    await context.close();
  }
}

// How the page is laid out now: the canvas's device pixels a game pixel; the parts shown that
// stick out of the viewport; whether the page scrolls or is zoomed out; how far the game's
// centre is from the viewport's, across.
async function LayoutNow(page) {
  return page.evaluate(() => {
    const view = document.documentElement;
    const box = (element) => element.getBoundingClientRect();
    const canvas = box(document.getElementById("screen"));
    const shown = [...document.querySelectorAll("#screen, #tools button, #thumb-pad button")]
                      .filter((element) => element.checkVisibility());
    const cut = shown.filter((element) => {
      const b = box(element);
      return b.left < 0 || b.top < 0 || b.right > view.clientWidth || b.bottom > view.clientHeight;
    });
    return {
      scale: Math.round(canvas.width * devicePixelRatio / 240),
      cut: cut.map((element) => element.id || element.dataset.pad),
      scrolls: view.scrollWidth > view.clientWidth || view.scrollHeight > view.clientHeight,
      zoomedOut: innerWidth > view.clientWidth,
      offCentre: Math.abs(canvas.left + canvas.width / 2 - view.clientWidth / 2),
      pad: document.getElementById("thumb-pad")?.hidden === false,
    };
  });
}

// Turned from portrait to landscape and back, a phone and a tablet show the game at the
// largest whole scale their screen holds, the practice tools' buttons (all of them shown)
// beside or below it at no cost of a scale step, the game centred across, nothing cut off, no
// scrolling; the thumb pad where there is room.
async function Rotations(browser) {
  // The phone's browser keeps a bar in landscape: 750 x 342 where the portrait has 390 x 844.
  const devices = [
    {what: "a phone", width: 390, height: 844, ratio: 3, turned: [750, 342]},
    {what: "a tablet", width: 820, height: 1180, ratio: 2, turned: [1180, 820]},
  ];
  for (const {what, width, height, ratio, turned} of devices) {
    const {context, page} = await OpenPage(browser, `?seed=${kSeed}&practice=1`, {
      viewport: {width, height}, deviceScaleFactor: ratio, isMobile: true, hasTouch: true});
    await page.waitForFunction(() => window.fuselark.firstPictureMs !== null);
    const seen = [];
    for (const [w, h] of [[width, height], turned, [width, height]]) {
      await page.setViewportSize({width: w, height: h});
      const most = Math.floor(Math.min(w * ratio / kWidth, h * ratio / kHeight));
      await page.waitForFunction((scale) => Math.round(document.getElementById("screen")
                                                            .getBoundingClientRect().width *
                                                        devicePixelRatio / 240) === scale,
                                 most, {timeout: 2000})
          .catch(() => {});
      const layout = await LayoutNow(page);
      const right = layout.scale === most && !layout.cut.length && !layout.scrolls &&
                    !layout.zoomedOut && layout.offCentre <= 1 && layout.pad;
      seen.push(`${w} x ${h}: ${right ? "" : "NOT "}${JSON.stringify({most, ...layout})}`);
    }
    Check(seen.every((line) => !line.includes("NOT")),
          `${what} turned to landscape and back keeps the largest whole scale, Practice on, ` +
              "with nothing cut off",
          seen.join("; "));
    await context.close();
  }
}

// A window smaller than the game scrolls to each of its corners.
async function SmallWindow(browser) {
  const {context, page} = await OpenPage(browser, `?seed=${kSeed}`,
                                         {viewport: {width: 200, height: 250}});
  await page.waitForFunction(() => window.fuselark.firstPictureMs !== null);
  const corners = await page.evaluate(() => {
    const seen = () => {
      const box = document.getElementById("screen").getBoundingClientRect();
      const view = document.documentElement;
      return {left: box.left, top: box.top, right: box.right - view.clientWidth,
              bottom: box.bottom - view.clientHeight};
    };
    scrollTo(0, 0);
    const start = seen();
    scrollTo(100000, 100000);
    return {start, end: seen()};
  });
  const {start, end} = corners;
  Check(start.left >= 0 && start.top >= 0 && end.right <= 0 && end.bottom <= 0,
        "a window smaller than the game scrolls to every part of it", JSON.stringify(corners));
  await context.close();
}

// While the program loads (on a slow line), the page says so.
async function Loading(browser, server) {
  server.rates["fuselark.wasm"] = 500000;  // some two seconds
  const {context, page} = await OpenPage(browser, `?seed=${kSeed}`);
  const bar = () => page.evaluate(() => document.getElementById("loading-progress").position);
  // Past the 0.4 s before the notice shows, and some of the program come.
  await page.waitForFunction(
      () => performance.now() > 600 && document.getElementById("loading-progress").position > 0,
      null, {timeout: 10000})
      .catch(() => {});
  const loading = {shown: await page.locator("#notice").isVisible(),
                   text: await page.locator("#notice-text").textContent(),
                   bar: await page.locator("#loading-progress").isVisible(), at: await bar()};
  await page.waitForFunction(() => window.fuselark.firstPictureMs !== null, null,
                             {timeout: 10000});
  const gone = !await page.locator("#notice").isVisible();
  delete server.rates["fuselark.wasm"];
  Check(loading.shown && loading.text === "Loading the game\u2026" && loading.bar &&
            loading.at > 0 && loading.at < 1 && gone,
        "while the program loads the page says so, with a bar of the bytes come, and no more " +
            "once the game shows",
        `${JSON.stringify(loading)}, ${gone ? "gone" : "still shown"} with the game`);
  await context.close();
}

// The first visit downloads each of the page's files once: the service worker, registered
// once the game shows, takes into its cache what the page has loaded without fetching it
// again (the page itself, asked for with a query, too), and what it has not from the server.
async function OneDownload(browser, server) {
  for (const name of Object.keys(server.requests)) {
    delete server.requests[name];
  }
  const {context, page} = await OpenPage(browser, `?seed=${kSeed}`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const sw = fs.readFileSync(path.join(site, "sw.js"), "utf8");
  const files = Object.keys(JSON.parse(/const kFiles = (\{[^}]*\});/.exec(sw)[1]));
  const kept = await page.evaluate(async () => {
    const cache = await caches.open((await caches.keys())[0]);
    return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1));
  });
  const asked = {...server.requests};
  asked["index.html"] = (asked["index.html"] ?? 0) + (asked[""] ?? 0);
  delete asked[""];
  const twice = files.filter((name) => asked[name] !== 1).map((name) => `${name} ${asked[name]}`);
  Check(!twice.length && files.every((name) => kept.includes(name)),
        "the first visit asks the server for each of the page's files once, and keeps them all",
        `asked: ${twice.join(", ")}; kept: ${kept.join(" ")}`);
  await context.close();
}

// A new build of the page's own files (the program as it was) reaches a browser that kept the
// old one, even though the browser's HTTP cache still holds the old files as fresh.
async function NewBuild(browser) {
  const root = path.join(work, "rebuilt");
  fs.cpSync(pageDir, root, {recursive: true});
  const server = await Serve(root);
  try {
    await PlayNewBuild(browser, server, root);
  } finally {
    StopServing(server);
  }
}

async function PlayNewBuild(browser, server, root) {
  const {context, page} = await OpenPage(browser, `?seed=${kSeed}`, {}, Origin(server));
  await page.evaluate(() => navigator.serviceWorker.ready);

  // The build again, as it goes when only the page's files changed: they are copied, and the
  // service worker stamped anew with the build's own script.
  fs.appendFileSync(path.join(root, "page.js"), "\nwindow.fuselarkRebuilt = true;\n");
  const indexFile = path.join(root, "index.html");
  const newMark = "<meta name=\"build\" content=\"new\">\n</head>";
  fs.writeFileSync(indexFile, fs.readFileSync(indexFile, "utf8").replace("</head>", newMark));
  const worker = () => fs.readFileSync(path.join(root, "sw.js"), "utf8");
  const kept = Object.keys(JSON.parse(/const kFiles = (\{[^}]*\});/.exec(worker())[1]));
  childProcess.execFileSync("cmake", [
    `-DPAGE=${root}`, `-DTEMPLATE=${path.join(kRepository, "platform/web/page/sw.js")}`,
    `-DFILES=${kept.join(",")}`, "-P",
    path.join(kRepository, "platform/web/stamp_service_worker.cmake")]);
  const cache = /const kCache = "([^"]+)"/.exec(worker())[1];

  await page.reload();  // the old files, and the browser finds the new service worker
  const end = Date.now() + 10000;
  let caches = [];
  while (Date.now() < end) {
    caches = await page.evaluate(() => caches.keys());
    if (caches.length === 1 && caches[0] === cache) {
      break;
    }
    await page.waitForTimeout(50);
  }
  await context.setOffline(true);  // from here on, only what the service worker kept
  await page.reload();
  const got = await page.evaluate(() => ({
    script: window.fuselarkRebuilt === true,
    page: document.querySelector("meta[name=build]") !== null,
  }));
  const title = Title();
  const complaint = await Until(page, (p) => Difference(p, title, 0, 0));
  Check(caches.join() === cache && got.script && got.page && !complaint,
        "after a new build of the page's files the service worker serves them, and the game plays",
        `caches ${caches.join(" ")} (want ${cache}); new page.js ${got.script}, new index.html ` +
            `${got.page}; ${complaint}`);
  await context.close();
}

function FirstDifference(a, b) {
  if (a === b) {
    return "";
  }
  const lines = [a.split(","), b.split(",")];
  const at = lines[0].findIndex((line, i) => line !== lines[1][i]);
  return `first difference: ${lines[0][at]} / ${lines[1][at]}`;
}

// The menus by the keyboard alone: the arrows move a focus drawn on the canvas (never in the
// game's picture), Enter taps the focused button, Escape goes to Exit.
async function MenuKeysOnThePage(browser) {
  const {page} = await OpenPage(browser, `?seed=${kSeed}`);
  const title = Title();
  await Until(page, (p) => Difference(p, title, 0, 0));
  // The page's Full screen button, there and back.
  const fullScreen = () => page.evaluate(() => document.fullscreenElement?.tagName ?? "none");
  await page.click("#fullscreen");
  await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: 3000})
      .catch(() => {});
  const whole = await fullScreen();
  await page.click("#fullscreen");
  await page.waitForFunction(() => document.fullscreenElement === null, null, {timeout: 3000})
      .catch(() => {});
  Check(whole === "HTML" && await fullScreen() === "none",
        "the Full screen button puts the page at full screen and back", whole);
  // Each name the live region is given, to be read out.
  await page.evaluate(() => {
    window.readOut = [];
    const live = document.getElementById("menu-focus");
    new MutationObserver(() => window.readOut.push(live.textContent))
        .observe(live, {childList: true, characterData: true, subtree: true});
  });
  await page.locator("#screen").focus();
  await page.keyboard.press("ArrowDown");
  // The ring stands 3 to 5 pixels outside Start (7..59 x 235..257), once the page has taken
  // the key.
  await Until(page, (p) => (p.pixels[246 * kWidth + 3] === 0xffe040 ? "" : "no ring yet"));
  const shown = await CanvasPicture(page);
  const ring = shown.pixels[246 * kWidth + 3];
  let elsewhere = 0;
  for (let y = 0; y < kHeight; ++y) {
    for (let x = 0; x < kWidth; ++x) {
      const nearStart = x >= 1 && x <= 65 && y >= 229 && y <= 263;
      elsewhere += !nearStart && shown.pixels[y * kWidth + x] !== title.pixels[y * kWidth + x];
    }
  }
  Check(ring === 0xffe040 && title.pixels[246 * kWidth + 3] !== ring && elsewhere === 0,
        "ArrowDown shows the focus around Start, drawn over the title and nowhere else",
        `ring ${ring.toString(16)}, ${elsewhere} pixels changed elsewhere`);

  // The screen the keys lead to, once the page has taken them all.
  const screenBecomes = async (wanted) => {
    await Until(page, (p, s) => (s.screenState === wanted ? "" : "not there yet"));
    return JSON.parse(await State(page)).screenState;
  };
  const keys = async (...names) => {
    for (const name of names) {
      await page.keyboard.press(name);
      await page.waitForTimeout(120);
    }
  };
  await keys("ArrowDown", "Enter", "Enter", "ArrowRight", "Enter");  // About and its OK; Help
  const help = await screenBecomes(3);
  await keys("Enter", "ArrowRight");  // the forward arrow; on page 2, to OK
  const page2 = await screenBecomes(81);
  await keys("Enter", "ArrowLeft", "ArrowUp", "Escape", "Enter");  // the title; Exit
  await page.waitForFunction(() => window.fuselark.ended, null, {timeout: 5000});
  Check(help === 3 && page2 === 81,
        "About, both help pages and Exit by the arrows, Enter and Escape alone",
        `screens ${help}, ${page2}`);
  // The buttons the focus came to, in their order, the About box's by its text.
  const readOut = await page.evaluate(() => window.readOut.filter((name) => name));
  const wanted = ["Start", "About", "OK", "Help", "Forward", "OK", "Start", "Exit"];
  let at = 0;
  for (const name of readOut) {
    at += name === wanted[at];
  }
  const politely = await page.locator("#menu-focus").getAttribute("aria-live");
  Check(at === wanted.length && politely === "polite",
        "a polite live region reads out each button the menus' focus comes to",
        `${politely}: ${readOut.join(", ")}`);
  await page.context().close();
}

// What axe-core finds wrong with the page as it is now (all its rules), one line a fault.
async function AccessibilityFaults(page) {
  await page.addScriptTag({path: require.resolve("axe-core/axe.min.js")});
  const faults = await page.evaluate(async () => {
    const result = await window.axe.run(document);
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(" ")}`);
  });
  return faults.join("; ");
}

// A controller as the Gamepad API gives one: the page's navigator.getGamepads is replaced by
// one that reports the test's pad (window.testPad), with the standard layout's buttons.
async function AddGamepad(page) {
  await page.addInitScript(() => {
    const pad = {
      id: "test pad", index: 0, connected: false, mapping: "standard", timestamp: 0,
      axes: [0, 0, 0, 0],
      buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
    };
    Object.defineProperty(navigator, "getGamepads",
                          {value: () => [pad.connected ? pad : null], configurable: true});
    window.testPad = {
      Connect(on) {
        pad.connected = on;
        const event = new Event(on ? "gamepadconnected" : "gamepaddisconnected");
        event.gamepad = pad;
        dispatchEvent(event);
      },
      Button(button, pressed) {
        pad.buttons[button] = {pressed, touched: pressed, value: pressed ? 1 : 0};
        pad.timestamp = performance.now();
      },
      Stick(x, y) {
        pad.axes[0] = x;
        pad.axes[1] = y;
        pad.timestamp = performance.now();
      },
    };
  });
}

// After two animation frames: the page has polled its controllers since.
function Polled(page) {
  return page.evaluate(() => new Promise((done) => requestAnimationFrame(
                                              () => requestAnimationFrame(done))));
}

// A game by a controller alone: the d-pad and the south button work the title's menu, the
// stick and the d-pad walk, a controller gone lets go of what it held, the back button twice
// quits to the title and works its menu; the recording replays headless to the same end.
async function PlayWithAGamepad(browser) {
  const {context, page} = await OpenPage(browser, `?seed=${kSeed}`, {}, origin, AddGamepad);
  const title = Title();
  await Until(page, (p) => Difference(p, title, 0, 0));
  const pad = (name, ...args) => page.evaluate(([n, a]) => window.testPad[n](...a), [name, args]);
  const press = async (button) => {
    await pad("Button", button, true);
    await Polled(page);
    await pad("Button", button, false);
    await Polled(page);
  };
  const [south, east, right, down] = [0, 1, 15, 13];
  await pad("Connect", true);
  await press(down);
  const ring = await Until(page, (p) => (p.pixels[246 * kWidth + 3] === 0xffe040 ? "" : "none"));
  await press(south);
  const started = await Until(page, (p, s) => (s.onTitle === 0 ? "" : "still on the title"));
  Check(!ring && !started, "a controller's d-pad shows the menu's focus, its south button " +
                               "taps Start", ring || started);

  const start = JSON.parse(await State(page));
  await pad("Stick", 1, 0);
  await page.waitForFunction((x) => JSON.parse(window.fuselark.state()).playerX >= x + 20,
                             start.playerX, {timeout: 5000})
      .catch(() => {});
  await pad("Stick", 0, 0);
  const walked = JSON.parse(await State(page));
  await pad("Button", right, true);
  await Polled(page);
  await pad("Connect", false);
  const letGo = await page.waitForFunction(
                    () => /keydown RIGHT\n(at \d+\n)?keyup RIGHT\n$/.test(
                        Module.FS.readFile("/recording.scn", {encoding: "utf8"})),
                    null, {timeout: 3000})
                    .then(() => true, () => false);
  Check(walked.playerX >= start.playerX + 20 && letGo,
        "the stick walks the player; a controller gone lets go of its d-pad",
        `x ${start.playerX} to ${walked.playerX}; ` +
            (await RecordingSoFar(page)).split("\n").slice(-6).join(" | "));

  await pad("Button", right, false);
  await pad("Connect", true);
  await press(east);
  await press(east);
  const quit = await Until(page, (p, s) => (s.onTitle === 1 ? "" : "not on the title"));
  await press(east);  // to Exit
  await press(south);
  const ended = await page.waitForFunction(() => window.fuselark.ended, null, {timeout: 5000})
                    .then(() => true, () => false);
  Check(!quit && ended, "the back button twice quits to the title, then goes to Exit, which " +
                            "the south button taps", quit || "the game did not end");
  await CheckSavedRecording(
      page, "controller.scn",
      "the recording of a game played by a controller replays headless to the same end");
  await context.close();
}

// A recording dropped on the page is replayed, with the practice tools whatever the switch
// says: paused, a tap on the readout's timeline seeks it to the moment there, and End to its
// end, where it ends in the state the headless runner ends it in, long before its six minutes.
async function DroppedReplay(browser) {
  // A golden game's input alone: its player's writes and dumps left out.
  const input = fs.readFileSync(path.join(kRepository, "tests/golden/random_6.scn"), "utf8")
                    .split("\n")
                    .filter((line) => /^(#|seed |at |wait |tap |press |release|key|$)/.test(line))
                    .join("\n");
  const recording = path.join(work, "dropped.scn");
  fs.writeFileSync(recording, input);
  const lengthMs = 360000;
  const {context, page} = await OpenPage(browser, `?seed=${kSeed}`);
  await page.waitForFunction(() => window.fuselark.firstPictureMs !== null);
  const started = Date.now();
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], "my game.scn"));
    document.getElementById("screen").dispatchEvent(
        new DragEvent("drop", {dataTransfer: data, bubbles: true, cancelable: true}));
  }, input);
  await page.waitForURL(/dropped=1/);
  await page.waitForFunction(() => window.fuselark.gameMs() > 3000, null, {timeout: 20000});
  await page.locator("#screen").focus();
  await page.keyboard.press("p");
  await Until(page, (p) => (p.pixels[10 * kWidth + 227] === 0xffffff ? "" : "no sign yet"));
  const paused = await GameMs(page);
  // The timeline's middle column, on the readout at the top of the picture.
  await Tap(page, 151, 11);
  const sought = await GameMsAfter(page, paused);
  const middle = lengthMs / 2;
  await page.keyboard.press("End");
  const ended = await page.waitForFunction(() => window.fuselark.ended, null, {timeout: 20000})
                    .then(() => true, () => false);
  const state = await State(page);
  const wanted = HeadlessState(recording);
  const tookMs = Date.now() - started;
  Check(Math.abs(sought - middle) < lengthMs / 100 && ended && state === wanted &&
            tookMs < lengthMs / 4,
        "a recording dropped on the page replays; the timeline and End seek it, and it ends " +
            "where the headless runner ends it",
        `sought to ${sought} ms (about ${middle}), ${ended ? "ended" : "not ended"} after ` +
            `${tookMs} ms; ${state === wanted ? "the same end" : FirstDifference(state, wanted)}`);
  await context.close();
}

async function GameMs(page) {
  return page.evaluate(() => window.fuselark.gameMs());
}

// The game time once it is no longer `ms`: a key or a button has acted, however late the page
// got to it (at most timeoutMs).
async function GameMsAfter(page, ms, timeoutMs = 5000) {
  await page.waitForFunction((before) => window.fuselark.gameMs() !== before, ms,
                             {timeout: timeoutMs})
      .catch(() => {});
  return GameMs(page);
}

// The practice tools through the page's switch, its buttons and the keys: P pauses (the game
// time stands, the canvas shows the sign), Step and N step it on, Back 5 s and Backspace go
// back, and the recording replays to the game as it went on after them.
async function PracticeTools(browser) {
  const {page} = await OpenPage(browser, `?seed=${kSeed}`);
  await page.waitForFunction(() => window.fuselark.gameMs() !== null, null, {timeout: 5000});
  const hiddenAtFirst = await page.locator("#pause").isHidden();
  await page.click("#practice");
  Check(hiddenAtFirst && await page.locator("#pause").isVisible() &&
            await page.locator("#practice").getAttribute("aria-pressed") === "true",
        "the Practice switch shows the tools' buttons");
  const faults = await AccessibilityFaults(page);
  Check(!faults, "axe-core finds nothing wrong with Practice on", faults);
  const fonts = await page.evaluate(() => [...new Set(
      [...document.querySelectorAll("button, p, #notice")].map(
          (element) => getComputedStyle(element).fontFamily))]);
  Check(fonts.length === 1, "the page's text is of one font family", fonts.join(" | "));
  await Tap(page, 30, 245);  // Start
  await page.waitForFunction(() => window.fuselark.gameMs() > 13000, null, {timeout: 20000});

  await page.keyboard.press("p");
  // Once the page has taken the key, the sign is on the canvas.
  await Until(page, (p) => (p.pixels[10 * kWidth + 227] === 0xffffff ? "" : "no sign yet"));
  const paused = await GameMs(page);
  const pausedState = await State(page);
  await page.waitForTimeout(500);
  const sign = (await CanvasPicture(page)).pixels[10 * kWidth + 227];
  Check(paused === await GameMs(page) && pausedState === await State(page) && sign === 0xffffff,
        "P pauses the game: its time and its record stand still, the sign on the canvas",
        `${paused} then ${await GameMs(page)} ms; the sign's pixel ${sign.toString(16)}`);

  let stepped = paused;
  for (let i = 0; i < 4; ++i) {
    await page.click("#step");
    stepped = await GameMsAfter(page, stepped);
  }
  await page.keyboard.press("n");
  stepped = await GameMsAfter(page, stepped);
  Check(stepped > paused && stepped < paused + 300, "Step and N step a paused game on",
        `${paused} to ${stepped} ms`);

  await page.click("#rewind");
  const back = await GameMsAfter(page, stepped);
  await page.keyboard.press("Backspace");
  const further = await GameMsAfter(page, back);
  await page.waitForTimeout(300);
  Check(back >= stepped - 5000 && back <= stepped - 4000 && further >= back - 5000 &&
            further <= back - 4000 && await GameMs(page) === further,
        "Back 5 s and Backspace each go back five seconds, and the game stays paused",
        `${stepped}, ${back}, ${further} ms`);

  await page.keyboard.press("p");
  const goneOn = await GameMsAfter(page, further);
  await page.click("#practice");
  await page.keyboard.press("p");
  await page.waitForTimeout(300);
  Check(goneOn > further && await GameMs(page) > goneOn &&
            await page.locator("#pause").isHidden(),
        "P again goes on; with the switch off the tools are gone and P is the game's");

  await Tap(page, 140, 270);  // quit to the title
  await Until(page, (p, s) => (s.onTitle === 1 ? "" : "not on the title"));
  await Tap(page, 200, 240);  // Exit
  await page.waitForFunction(() => window.fuselark.ended, null, {timeout: 5000});
  await CheckSavedRecording(
      page, "practised.scn",
      "the recording of a game gone back in replays headless to the same end");
  await page.context().close();
}

async function Main() {
  fs.cpSync(pageDir, site, {recursive: true});
  const server = await Serve(site);
  origin = Origin(server);
  const executablePath = childProcess.execFileSync("sh", ["-c", "command -v chromium"])
                             .toString().trim();
  const root = process.getuid && process.getuid() === 0;
  const browser = await chromium.launch({executablePath, args: root ? ["--no-sandbox"] : []});
  // The tests in their order; the replays play the first game's recording.
  const tests = {
    PlayOneGame: async () => {
      const {recording} = await PlayOneGame(browser);
      await Replay(browser, server, recording);
      await DroppedReplay(browser);
    },
    PracticeTools: () => PracticeTools(browser),
    MenuKeysOnThePage: () => MenuKeysOnThePage(browser),
    PlayWithAGamepad: () => PlayWithAGamepad(browser),
    PlayOnAPhone: () => PlayOnAPhone(browser),
    WholeDevicePixels: () => WholeDevicePixels(browser),
    Rotations: () => Rotations(browser),
    SmallWindow: () => SmallWindow(browser),
    Loading: () => Loading(browser, server),
    OneDownload: () => OneDownload(browser, server),
    NewBuild: () => NewBuild(browser),
  };
  // FUSELARK_WEB_TESTS=NAME,NAME runs only those (while working on one).
  const only = process.env.FUSELARK_WEB_TESTS?.split(",");
  try {
    for (const [name, run] of Object.entries(tests)) {
      if (!only || only.includes(name)) {
        await run();
      }
    }
  } finally {
    await browser.close();
    StopServing(server);
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exitCode = failures ? 1 : 0;
}

Main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exitCode = 1;
});
