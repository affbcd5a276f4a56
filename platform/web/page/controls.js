// The page's controls: what a player can do on the page besides playing, each a button that
// works alike with a mouse, a finger and the keyboard. A control is {id, label, run}; the
// notices offer them (page/notice.js).

export function MakeButton(control) {
  const button = document.createElement("button");
  button.type = "button";
  button.id = control.id;
  button.textContent = control.label;
  button.addEventListener("click", control.run);
  return button;
}

// A new game of the player's own: the page again with its seed, if it was given one, but
// without a recording to replay, fetched or dropped.
export const PlayAgain = {
  id: "again",
  label: "Play again",
  run: () => {
    const address = new URL(location.href);
    address.searchParams.delete("replay");
    address.searchParams.delete("dropped");
    location.assign(address.href);
  },
};

// Downloads the game's recording, the text that read() gives.
export function SaveRecording(read) {
  return {
    id: "save",
    label: "Save the recording",
    run: () => {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([read()], {type: "text/plain"}));
      link.download = "fuselark-recording.scn";
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
    },
  };
}
