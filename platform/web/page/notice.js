// The page's notices, one at a time over the game: that the game is loading, that it is over,
// that it cannot start or has stopped. A notice with buttons (page/controls.js) holds the
// keyboard: Tab and Shift+Tab go round its buttons, and the game beneath it is out of reach
// (inert) until it goes. A notice without buttons is a status line and takes nothing.
import {MakeButton} from "./controls.js";

const notice = document.getElementById("notice");
const noticeText = document.getElementById("notice-text");
const noticeButtons = document.getElementById("notice-buttons");
const stage = document.getElementById("stage");

function Holding() {
  return !notice.hidden && noticeButtons.childElementCount > 0;
}

export function ShowNotice(text, controls = []) {
  notice.classList.remove("loading");
  noticeText.textContent = text;
  noticeButtons.replaceChildren(...controls.map(MakeButton));
  const holds = controls.length > 0;
  if (holds) {
    notice.setAttribute("role", "alertdialog");
    notice.setAttribute("aria-modal", "true");
    notice.setAttribute("aria-labelledby", "notice-text");
  } else {
    notice.setAttribute("role", "status");
    notice.removeAttribute("aria-modal");
    notice.removeAttribute("aria-labelledby");
  }
  stage.inert = holds;
  notice.hidden = false;
  if (holds) {
    noticeButtons.firstElementChild.focus();
  }
}

export function HideNotice() {
  notice.hidden = true;
  noticeButtons.replaceChildren();
  stage.inert = false;
}

document.addEventListener("keydown", (event) => {
  if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey || !Holding()) {
    return;
  }
  event.preventDefault();
  const buttons = [...noticeButtons.children];
  const at = buttons.indexOf(document.activeElement);
  const step = event.shiftKey ? buttons.length - 1 : 1;
  buttons[at < 0 ? 0 : (at + step) % buttons.length].focus();
});
