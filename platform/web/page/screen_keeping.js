// The screen kept on while a game is in play, and the page at full screen when the player asks.
// The wake lock is held while the game shows its control pad and the page can be seen; it goes
// on the menus, when the page is hidden (the browser lets it go then anyway, and it is taken
// again once the page is seen) and at the game's end.

let wanted = false;
let lock = null;     // the lock held, or the promise of it
let asking = false;  // a request is on its way

async function Update() {
  const want = wanted && document.visibilityState === "visible";
  if (want && !lock && !asking && navigator.wakeLock) {
    asking = true;
    lock = await navigator.wakeLock.request("screen").catch(() => null);
    asking = false;
    lock?.addEventListener?.("release", () => {
      lock = null;
    });
    Update();  // the game or the page may have moved on meanwhile
  } else if (!want && lock && !asking) {
    const held = lock;
    lock = null;
    held.release().catch(() => {});
  }
}

// Whether the screen should stay on: a game is in play.
export function KeepScreenOn(on) {
  if (on !== wanted) {
    wanted = on;
    Update();
  }
}

document.addEventListener("visibilitychange", Update);

// A button that puts the page at full screen and back; hidden where the browser cannot.
export function SetUpFullScreenButton(button, afterPress) {
  button.hidden = !document.fullscreenEnabled;
  button.addEventListener("click", (event) => {
    const done = document.fullscreenElement ? document.exitFullscreen()
                                            : document.documentElement.requestFullscreen();
    done.catch(() => {});
    afterPress(event);
  });
  document.addEventListener("fullscreenchange", () => {
    button.setAttribute("aria-pressed", String(document.fullscreenElement !== null));
  });
}
