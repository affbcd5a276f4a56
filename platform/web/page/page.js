// The page around the game: the canvas at a whole scale, the pointer as the stylus, the
// arrow keys and Enter as the game keys, the picture on each animation frame that has a new
// one, the notice when the game is over, the offline files. `?seed=N` seeds the game and
// `?replay=FILE` plays a recording kept beside the page.
"use strict";

(() => {
  const kWidth = 240;
  const kHeight = 294;
  const kGameKeys = {ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Enter: 0x0d};
  const kRecordingPath = "/recording.scn";

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", {alpha: false});
  const notice = document.getElementById("notice");
  const noticeText = document.getElementById("notice-text");
  const errors = [];
  let running = false;  // between the program's start and its end
  let framePending = false;
  let stylusPointer = null;
  const keysHeld = new Set();

  // What a test reads of the page: whether the game has ended, with what status, the game's
  // whole record as the headless runner dumps it, and when the first picture was shown
  // (milliseconds since the page was asked for).
  const page = {ended: false, status: null, state: () => null, firstPictureMs: null};
  window.fuselark = page;

  // The largest whole number of device pixels per game pixel that fits the window.
  function FitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(
        1, Math.floor(Math.min(innerWidth * ratio / kWidth, innerHeight * ratio / kHeight)));
    canvas.style.width = `${kWidth * scale / ratio}px`;
    canvas.style.height = `${kHeight * scale / ratio}px`;
  }

  function ClientPixel(event) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.floor((event.clientX - box.left) * kWidth / box.width),
      y: Math.floor((event.clientY - box.top) * kHeight / box.height),
    };
  }

  function OnPointerDown(event) {
    event.preventDefault();
    canvas.focus({preventScroll: true});
    if (!running || stylusPointer !== null || event.button !== 0) {
      return;
    }
    const point = ClientPixel(event);
    if (point.x < 0 || point.y < 0 || point.x >= kWidth || point.y >= kHeight) {
      return;
    }
    stylusPointer = event.pointerId;
    canvas.setPointerCapture(event.pointerId);
    Module._WebStylusDown(point.x, point.y);
  }

  function OnPointerUp(event) {
    if (event.pointerId !== stylusPointer) {
      return;
    }
    stylusPointer = null;
    if (running) {
      Module._WebStylusUp();
    }
  }

  function OnKey(event) {
    const key = kGameKeys[event.key];
    if (key === undefined || event.altKey || event.ctrlKey || event.metaKey || !running) {
      return;
    }
    event.preventDefault();  // no scrolling
    const down = event.type === "keydown";
    if (!down && !keysHeld.has(key)) {
      return;
    }
    down ? keysHeld.add(key) : keysHeld.delete(key);
    Module._WebKey(down ? 1 : 0, key);
  }

  // A key held while the page loses the keyboard is let go.
  function ReleaseKeys() {
    for (const key of keysHeld) {
      if (running) {
        Module._WebKey(0, key);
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
    }
  }

  function RequestFrame() {
    if (!framePending) {
      framePending = true;
      requestAnimationFrame(Present);
    }
  }

  function ShowNotice(text, canSave) {
    noticeText.textContent = text;
    document.getElementById("save").hidden = !canSave;
    notice.classList.add("shown");
    document.getElementById("again").focus();
  }

  function GameEnded(status) {
    running = false;
    page.ended = true;
    page.status = status;
    Present();
    if (status === 0) {
      ShowNotice("The game is over.", true);
    } else {
      ShowNotice(errors.length ? errors.join("\n") : `The game stopped (status ${status}).`,
                 false);
    }
  }

  function SaveRecording() {
    const text = Module.FS.readFile(kRecordingPath, {encoding: "utf8"});
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], {type: "text/plain"}));
    link.download = "fuselark-recording.scn";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // A recording to replay is a plain file name of the page's own folder.
  async function FetchReplay(name) {
    if (!/^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(name)) {
      throw new Error(`fuselark: '${name}' is not a file of the page's folder`);
    }
    const response = await fetch(name);
    if (!response.ok) {
      throw new Error(`fuselark: ${name}: cannot read: ${response.status} ${response.statusText}`);
    }
    return response.text();
  }

  async function Start() {
    const query = new URLSearchParams(location.search);
    const args = [];
    if (query.has("seed")) {
      args.push("--seed", query.get("seed"));
    }
    let replay = null;
    if (query.has("replay")) {
      replay = {name: query.get("replay")};
      try {
        replay.text = await FetchReplay(replay.name);
      } catch (error) {
        page.ended = true;
        page.status = 2;
        ShowNotice(error.message, false);
        return;
      }
      args.push("--replay", replay.name);
    }
    window.Module = {
      arguments: args,
      preRun: [() => {
        if (replay) {
          Module.FS.writeFile(replay.name, replay.text);
        }
      }],
      onRuntimeInitialized: () => {
        running = true;
        page.state = () => Module.UTF8ToString(Module._WebStateJson());
      },
      print: (text) => console.log(text),
      printErr: (text) => {
        console.error(text);
        errors.push(text);
      },
      requestFrame: RequestFrame,
      gameEnded: GameEnded,
    };
    const program = document.createElement("script");
    program.src = "fuselark.js";
    document.body.appendChild(program);
  }

  FitCanvas();
  addEventListener("resize", FitCanvas);
  canvas.addEventListener("pointerdown", OnPointerDown);
  canvas.addEventListener("pointerup", OnPointerUp);
  canvas.addEventListener("pointercancel", OnPointerUp);
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  addEventListener("keydown", OnKey);
  addEventListener("keyup", OnKey);
  addEventListener("blur", ReleaseKeys);
  document.addEventListener("visibilitychange", () => {
    if (running) {
      Module._WebPageVisible(document.visibilityState === "visible" ? 1 : 0);
    }
  });
  document.getElementById("again").addEventListener("click", () => location.reload());
  document.getElementById("save").addEventListener("click", SaveRecording);
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
  Start();
})();
