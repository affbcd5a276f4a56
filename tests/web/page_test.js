// The web edition in a real browser: Debian's Chromium, headless, driven by playwright-core.
// The page is served from a copy of its folder on 127.0.0.1; the native program's headless
// runner says what the page must show and where its games must end.
//
//   node tests/web/page_test.js PAGE_DIR FUSELARK
"use strict";

const {chromium} = require("playwright-core");
const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

const kWidth = 240;
const kHeight = 294;
const kTile = 20;
const kSeed = 9;  // a board whose top row is open for the walk to the right
const kRepository = path.resolve(__dirname, "../..");

const [pageDir, fuselark] = process.argv.slice(2);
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

// ---- Pictures: 0xRRGGBB numbers, row-major.

// The headless runner's PNG files: 8-bit RGB or RGBA, not interlaced, any row filters.
function ReadPng(file) {
  const data = fs.readFileSync(file);
  const width = data.readUInt32BE(16);
  const height = data.readUInt32BE(20);
  const channels = {2: 3, 6: 4}[data[25]];
  if (data[24] !== 8 || !channels || data[28] !== 0) {
    throw new Error(`${file}: not an 8-bit RGB or RGBA picture without interlacing`);
  }
  const chunks = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    if (data.toString("latin1", at + 4, at + 8) === "IDAT") {
      chunks.push(data.subarray(at + 8, at + 8 + length));
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  const paeth = (a, b, c) => {
    const p = a + b - c;
    const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  };
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? rows[(y - 1) * stride + i - channels] : 0;
      const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      rows[y * stride + i] = (x + predicted) & 0xff;
    }
  }
  const pixels = new Array(width * height);
  for (let i = 0; i < pixels.length; ++i) {
    pixels[i] = rows[i * channels] << 16 | rows[i * channels + 1] << 8 | rows[i * channels + 2];
  }
  return {width, height, pixels};
}

// A sprite of the game's art (resources/sprites/*.pix): a palette, then one character a pixel.
function ReadPix(name) {
  const palette = {};
  const rows = [];
  let section = null;
  const text = fs.readFileSync(path.join(kRepository, "resources/sprites", name), "utf8");
  for (const raw of text.split("\n")) {
    const line = raw.split("#", 1)[0].trimEnd();
    if (line === "palette" || line === "pixels") {
      section = line;
    } else if (line && section === "palette") {
      palette[line[0]] = parseInt(line.slice(1).trim(), 16);
    } else if (line && section === "pixels") {
      rows.push([...line].map((key) => palette[key]));
    }
  }
  return {width: rows[0].length, height: rows.length, pixels: rows.flat()};
}

// Where `part` differs from `picture` at (x, y), as "x,y: got want", or "" when it does not.
function Difference(picture, part, x, y) {
  for (let row = 0; row < part.height; ++row) {
    for (let col = 0; col < part.width; ++col) {
      const got = picture.pixels[(y + row) * picture.width + x + col];
      const want = part.pixels[row * part.width + col];
      if (got !== want) {
        const hex = (v) => v.toString(16).padStart(6, "0");
        return `(${x + col}, ${y + row}) is ${hex(got)}, not ${hex(want)}`;
      }
    }
  }
  return "";
}

function Region(picture, x, y, width, height) {
  const pixels = [];
  for (let row = 0; row < height; ++row) {
    const start = (y + row) * picture.width + x;
    pixels.push(...picture.pixels.slice(start, start + width));
  }
  return {width, height, pixels};
}

// ---- The native program.

// What the headless runner shows at the end of a script.
function HeadlessPicture(name, script) {
  const scriptFile = path.join(work, `${name}.scn`);
  const picture = path.join(work, `${name}.png`);
  fs.writeFileSync(scriptFile, script);
  childProcess.execFileSync(fuselark, ["--headless", "--script", scriptFile, "--screenshot",
                                       picture]);
  return ReadPng(picture);
}

// The game's record as the headless runner dumps it at the end of a script.
function HeadlessState(scriptFile) {
  const dump = `${scriptFile}.json`;
  childProcess.execFileSync(fuselark, ["--headless", "--script", scriptFile, "--dump-state", dump]);
  return fs.readFileSync(dump, "utf8");
}

// ---- The page's server: the files of one folder and nothing else.

const kTypes = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".scn": "text/plain",
};

function Serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://page").pathname).slice(1);
    const file = path.join(root, name || "index.html");
    if (name.includes("/") || name.startsWith(".") || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {"Content-Type": kTypes[path.extname(file)] || "text/plain"});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

// ---- The page.

async function CanvasPicture(page) {
  const bytes = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    return Array.from(canvas.getContext("2d").getImageData(0, 0, 240, 294).data);
  });
  const pixels = new Array(kWidth * kHeight);
  for (let i = 0; i < pixels.length; ++i) {
    pixels[i] = bytes[4 * i] << 16 | bytes[4 * i + 1] << 8 | bytes[4 * i + 2];
  }
  return {width: kWidth, height: kHeight, pixels};
}

async function State(page) {
  return page.evaluate(() => window.fuselark.state());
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

async function OpenPage(browser, query, options = {}) {
  const context = await browser.newContext({viewport: {width: 800, height: 700}, ...options});
  const page = await context.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") {
      console.log(`page console: ${message.text()}`);
    }
  });
  await page.goto(`${origin}/${query}`);
  return {context, page};
}

// ---- The tests.

let origin = "";

// Start, walk, a bomb, the About dialog, the game's end and its recording, in one game.
async function PlayOneGame(browser) {
  const {context, page} = await OpenPage(browser, `?seed=${kSeed}`);
  const requests = [];
  context.on("request", (request) => requests.push(request.url()));

  const title = HeadlessPicture("title", `seed ${kSeed}\nwait 100\n`);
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

  await Tap(page, 30, 270);
  complaint = await Until(page, (p) => Difference(p, about, 0, 0));
  Check(!complaint, "a tap on About opens the dialog over the title", complaint);
  Check(await page.evaluate(() => document.activeElement.id) === "screen",
        "the canvas has the keyboard at the first tap");
  await page.keyboard.press("Enter");
  complaint = await Until(page, (p) => Difference(p, title, 0, 0));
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
  const picture = await CanvasPicture(page);
  complaint = Difference(picture, Region(board, 0, 261, 150, 33), 0, 261) ||
              Difference(picture, Region(board, 150, 262, 35, 30), 150, 262) ||
              Difference(picture, Region(board, 220, 0, 20, 260), 220, 0);
  Check(!complaint, "the control pad, the panel's labels and the border are drawn", complaint);

  const player = ReadPix("player.pix");
  const start = JSON.parse(await State(page));
  let state = await HoldKeyUntil(page, "ArrowRight", (s) => s.playerX >= start.playerX + 2 * kTile);
  Check(state.playerX >= start.playerX + 2 * kTile && state.playerY === start.playerY,
        "holding the right arrow walks the player right",
        `from (${start.playerX}, ${start.playerY}) to (${state.playerX}, ${state.playerY})`);
  complaint = await Until(page, (p, s) => Difference(p, player, s.playerX, s.playerY));
  Check(!complaint, "the player is drawn where it walked to", complaint);
  state = JSON.parse(await State(page));
  complaint = Difference(await CanvasPicture(page), ReadPix("floor.pix"), start.playerX,
                         start.playerY);
  Check(!complaint, "the floor shows where the player started", complaint);

  await page.keyboard.press("Enter");
  const laid = JSON.parse(await State(page));
  state = await HoldKeyUntil(page, "ArrowRight", (s) => s.playerX >= state.playerX + 2 * kTile);
  const bombs = [ReadPix("bomb_small.pix"), ReadPix("bomb_large.pix")];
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
  await page.waitForTimeout(100);  // what fell due before is handled
  const frozen = await State(page);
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
  await Tap(page, 200, 240);  // Exit
  await page.waitForFunction(() => window.fuselark.ended, null, {timeout: 5000});
  Check(await page.locator("#notice").isVisible() &&
            (await page.locator("#notice-text").textContent()) === "The game is over.",
        "when the program ends the page says the game is over");

  const download = page.waitForEvent("download");
  await page.click("#save");
  const recording = path.join(work, "played.scn");
  await (await download).saveAs(recording);
  const played = await State(page);
  Check(played === HeadlessState(recording),
        "the saved recording replays headless to the same end",
        FirstDifference(played, HeadlessState(recording)));

  const foreign = requests.filter((url) => !url.startsWith(`${origin}/`));
  Check(foreign.length === 0, "the page asks for nothing but its own files", foreign.join(" "));

  // Offline now: the service worker has kept the page's files.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.click("#again");
  complaint = await Until(page, (p) => Difference(p, title, 0, 0));
  Check(!complaint, "offline, Play again starts a new game from the kept files", complaint);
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
  await context.close();
}

// A recording of the page's folder played in the page ends where the headless runner ends it;
// one that cannot be replayed says why.
async function Replay(browser, recording) {
  fs.copyFileSync(recording, path.join(site, "played.scn"));
  fs.writeFileSync(path.join(site, "checks.scn"), "seed 3\nwait 100\nexpect onTitle 1\n");
  const cases = [
    {file: "played.scn", status: 0, state: HeadlessState(recording)},
    {file: "checks.scn", status: 2, text: "fuselark: checks.scn:3: only input can be replayed"},
    {file: "missing.scn", status: 2, text: "fuselark: missing.scn: cannot read: 404 Not Found"},
    {file: "../sw.js", status: 2, text: "fuselark: '../sw.js' is not a file of the page's folder"},
  ];
  for (const c of cases) {
    const {context, page} = await OpenPage(browser, `?replay=${encodeURIComponent(c.file)}`);
    await page.waitForFunction(() => window.fuselark.ended, null, {timeout: 60000});
    const status = await page.evaluate(() => window.fuselark.status);
    const text = await page.locator("#notice-text").textContent();
    if (c.state) {
      const state = await State(page);
      Check(status === c.status && state === c.state,
            `?replay=${c.file} ends where the headless runner ends it`,
            `status ${status}; ${FirstDifference(state, c.state)}`);
    } else {
      Check(status === c.status && text === c.text, `?replay=${c.file} is refused`,
            `status ${status}: ${text}`);
    }
    await context.close();
  }
}

function FirstDifference(a, b) {
  if (a === b) {
    return "";
  }
  const lines = [a.split(","), b.split(",")];
  const at = lines[0].findIndex((line, i) => line !== lines[1][i]);
  return `first difference: ${lines[0][at]} / ${lines[1][at]}`;
}

async function Main() {
  fs.cpSync(pageDir, site, {recursive: true});
  const server = await Serve(site);
  origin = `http://127.0.0.1:${server.address().port}`;
  const executablePath = childProcess.execFileSync("sh", ["-c", "command -v chromium"])
                             .toString().trim();
  const root = process.getuid && process.getuid() === 0;
  const browser = await chromium.launch({executablePath, args: root ? ["--no-sandbox"] : []});
  try {
    const {recording} = await PlayOneGame(browser);
    await Replay(browser, recording);
    await PlayOnAPhone(browser);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exitCode = failures ? 1 : 0;
}

Main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exitCode = 1;
});
