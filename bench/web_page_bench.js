// The web page in Debian's Chromium (headless, through playwright-core), measured two ways:
//
// - load: the time from asking for the page to its first picture on a slow 3G link (the
//   browser's own throttling: 2 s latency, 50 KB/s each way), a fresh browser each run, with
//   the service worker and with it blocked; target: with it within 1.1x of without.
// - touch: on a phone (390 x 844 points at 3 device pixels a point, DevTools touch events),
//   around taps on the pad's arrows in play by a finger and by the mouse: the longest gap
//   between two pictures put on the canvas, and the time from the press to the first picture
//   in which the player has moved; targets: a finger's gap within 20 ms, its first step within
//   5 ms of the mouse's (medians).
//
//   node bench/web_page_bench.js PAGE_DIR load|touch [RUNS]
"use strict";

const {chromium} = require("playwright-core");
const childProcess = require("child_process");
const path = require("path");
const {Serve, Origin, StopServing} = require("../tests/web/page_server.js");

const [pageDir, what, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? (what === "load" ? 3 : 20));

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function FirstPicture(browser, origin, serviceWorkers) {
  const context = await browser.newContext({serviceWorkers});
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send("Network.enable");
  await session.send("Network.emulateNetworkConditions", {
    offline: false, latency: 2000, downloadThroughput: 50 * 1024, uploadThroughput: 50 * 1024});
  await page.goto(`${origin}/?seed=9`, {waitUntil: "commit", timeout: 300000});
  await page.waitForFunction(() => window.fuselark?.firstPictureMs != null, null,
                             {timeout: 300000});
  const ms = await page.evaluate(() => window.fuselark.firstPictureMs);
  await context.close();
  return ms;
}

async function Load(browser, origin) {
  const times = {allow: [], block: []};
  for (let i = 0; i < runs; ++i) {
    for (const mode of ["allow", "block"]) {
      times[mode].push(await FirstPicture(browser, origin, mode));
    }
  }
  const [withWorker, without] = [Median(times.allow), Median(times.block)];
  console.log(`first picture on slow 3G, median of ${runs}: ${(withWorker / 1000).toFixed(1)} s ` +
              `with the service worker, ${(without / 1000).toFixed(1)} s without: ` +
              `${(withWorker / without).toFixed(3)}x (target 1.1x)`);
}

// The longest gap between pictures around each tap, and the first step seen after it.
async function Taps(context, page, by) {
  const session = await context.newCDPSession(page);
  const gaps = [];
  const steps = [];
  for (let i = 0; i < runs; ++i) {
    const box = await page.locator("#screen").boundingBox();
    const x = box.x + ((i % 2 ? 10 : 88) + 0.5) * box.width / 240;
    const y = box.y + 275.5 * box.height / 294;
    if (by === "mouse") {
      await page.mouse.move(x, y);
    }
    const at = await page.evaluate(() => performance.now());
    if (by === "finger") {
      await session.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [{x, y}]});
    } else {
      await page.mouse.down();
    }
    await page.waitForTimeout(150);
    if (by === "finger") {
      await session.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    } else {
      await page.mouse.up();
    }
    await page.waitForTimeout(350);
    const seen = await page.evaluate((t) => {
      const shown = window.shown.filter((s) => s.ms > t - 200 && s.ms < t + 300);
      const gap = Math.max(...shown.slice(1).map((s, k) => s.ms - shown[k].ms));
      const before = window.shown.filter((s) => s.ms <= t).pop();
      const moved = window.shown.find((s) => s.ms > t && s.x !== before.x);
      return {gap, step: moved ? moved.ms - t : NaN};
    }, at);
    gaps.push(seen.gap);
    steps.push(seen.step);
  }
  await session.detach();
  return {gap: Median(gaps), step: Median(steps)};
}

async function Touch(browser, origin) {
  const context = await browser.newContext({viewport: {width: 390, height: 844},
                                            deviceScaleFactor: 3, isMobile: true,
                                            hasTouch: true, serviceWorkers: "block"});
  const page = await context.newPage();
  // Each picture put on the canvas, and where the player stood in it.
  await page.addInitScript(() => {
    window.shown = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
      window.shown.push({ms: performance.now(), x: JSON.parse(window.fuselark.state()).playerX});
      return put.apply(this, args);
    };
  });
  await page.goto(`${origin}/?seed=9&practice=0`);
  await page.waitForFunction(() => window.fuselark.firstPictureMs !== null);
  const box = await page.locator("#screen").boundingBox();
  await page.touchscreen.tap(box.x + 30.5 * box.width / 240, box.y + 245.5 * box.height / 294);
  await page.waitForFunction(() => JSON.parse(window.fuselark.state()).onTitle === 0);
  await page.waitForTimeout(3000);  // the start's pause
  const mouse = await Taps(context, page, "mouse");
  const finger = await Taps(context, page, "finger");
  console.log(`around a tap, medians of ${runs}: the longest gap between pictures ` +
              `${finger.gap.toFixed(1)} ms by a finger, ${mouse.gap.toFixed(1)} ms by the mouse ` +
              `(target 20); the first step seen ${finger.step.toFixed(1)} ms by a finger, ` +
              `${mouse.step.toFixed(1)} ms by the mouse (target: within 5 ms)`);
  await context.close();
}

async function Main() {
  const server = await Serve(path.resolve(pageDir));
  const executablePath = childProcess.execFileSync("sh", ["-c", "command -v chromium"])
                             .toString().trim();
  const root = process.getuid && process.getuid() === 0;
  const browser = await chromium.launch({executablePath, args: root ? ["--no-sandbox"] : []});
  try {
    await (what === "load" ? Load : Touch)(browser, Origin(server));
  } finally {
    await browser.close();
    StopServing(server);
  }
}

Main().catch((error) => {
  console.log(error.stack);
  process.exitCode = 1;
});
