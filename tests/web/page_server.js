// The browser test's web server: the files of one folder and nothing else, on 127.0.0.1, with
// the headers a plain static server sends, a browser allowed to keep each file an hour in its
// HTTP cache as many servers allow. A test can hold a file back for a while
// (server.delays[NAME] = MS), send it slowly (server.rates[NAME] = bytes a second) or answer
// for it itself (server.answers[NAME] = (response) => ...); server.requests[NAME] counts the
// requests for each name ("" for the folder itself).
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");

const kTypes = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".scn": "text/plain",
};

function Serve(root) {
  const delays = {};
  const rates = {};
  const answers = {};
  const requests = {};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://page").pathname).slice(1);
    requests[name] = (requests[name] ?? 0) + 1;
    if (answers[name]) {
      answers[name](response);
      return;
    }
    const file = path.join(root, name || "index.html");
    if (name.includes("/") || name.startsWith(".") || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const send = () => {
      const bytes = fs.readFileSync(file);
      response.writeHead(200, {
        "Content-Type": kTypes[path.extname(file)] || "text/plain",
        "Content-Length": bytes.length,
        "Cache-Control": "max-age=3600",
      });
      if (!rates[name]) {
        response.end(bytes);
        return;
      }
      // A twentieth of a second's worth at a time.
      const part = Math.max(1, Math.round(rates[name] / 20));
      let sent = 0;
      const more = () => {
        response.write(bytes.subarray(sent, sent + part));
        sent += part;
        sent < bytes.length ? setTimeout(more, 50) : response.end();
      };
      more();
    };
    delays[name] ? setTimeout(send, delays[name]) : send();
  });
  server.delays = delays;
  server.rates = rates;
  server.answers = answers;
  server.requests = requests;
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

function Origin(server) {
  return `http://127.0.0.1:${server.address().port}`;
}

// Ends the server and every answer still open.
function StopServing(server) {
  server.closeAllConnections();
  server.close();
}

module.exports = {Serve, Origin, StopServing};
