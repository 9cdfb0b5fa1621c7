// Starts the game in the page with the options of the page's address, and
// tells how the run went on window.quibbletronix.
//
// Each name=value of the query is "--name value" and each bare name is
// "--name", read by the game's own option parser. The file of --input is
// fetched from beside the page; the files the run writes (--trace,
// --record, --screenshot, --audio-out) stay in the page's memory, under the name given
// or their own when the option is bare, and come out on
// window.quibbletronix at the end, with how many threads drew.
//
// A cross-origin isolated page (tools/web-serve makes it so) may share
// memory between threads: it runs the module with drawing threads, and
// --threads draws on that many; any other page runs the one-thread module.
"use strict";

(async () => {
  const state = { ended: false, frame: 0 };
  window.quibbletronix = state;
  const written = { trace: "trace.txt", record: "demo.txt", screenshot: "screenshot.png",
                   "audio-out": "sound.wav" };
  const pictures = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "paused", "minus"];

  const notice = document.getElementById("notice");
  notice.querySelector("button").onclick = () => { notice.hidden = true; };
  function showNotice(caption, text) {
    document.getElementById("notice-caption").textContent = caption;
    document.getElementById("notice-text").textContent = text;
    notice.hidden = false;
  }

  // The query as the options, in order.
  const args = [], outputs = {}, inputs = [];
  let threadsAsked = "1";
  for (const part of location.search.slice(1).split("&")) {
    if (!part) continue;
    const equals = part.indexOf("=");
    // A broken %-escape is kept as it is: the option parser then names it.
    const decode = text => {
      try { return decodeURIComponent(text.replace(/\+/g, " ")); } catch (error) { return text; }
    };
    const name = decode(equals < 0 ? part : part.slice(0, equals));
    let value = equals < 0 ? null : decode(part.slice(equals + 1));
    if (name in written) {
      value = value || written[name];
      outputs[name] = value;
    }
    if (name === "input" && value) inputs.push(value);
    if (name === "threads" && value !== null) threadsAsked = value;
    args.push("--" + name);
    if (value !== null) args.push(value);
  }

  // Only files beside the page, on its own server: the file's bytes, or
  // null when the path names a folder (its address ends in "/", or the
  // server sent the request there).
  const namesFolder = address => new URL(address).pathname.endsWith("/");
  async function fetchFile(path) {
    const address = new URL(path, location.href);
    if (address.origin !== location.origin) throw new Error(`${path}: not beside the page`);
    if (namesFolder(address)) return null;
    const response = await fetch(address);
    if (response.redirected && namesFolder(response.url)) return null;
    if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
    return new Uint8Array(await response.arrayBuffer());
  }
  async function fetchBytes(path) {
    const bytes = await fetchFile(path);
    if (!bytes) throw new Error(`${path}: a folder`);
    return bytes;
  }

  const lines = [], errors = [];
  let pausedMs = 0;
  let game = null;
  function finish(code) {
    if (state.ended) return;
    const result = { ended: true, exitCode: code, console: lines.map(l => l + "\n").join(""),
                     threaded, drawingThreads: (game && game.qtxDrawingThreads) || 0 };
    const read = path => { try { return game.FS.readFile(path, { encoding: "utf8" }); } catch (e) { return ""; } };
    if (outputs.trace) result.trace = read(outputs.trace);
    if (outputs.record) result.demo = read(outputs.record);
    if (outputs.screenshot) result.screenshot = game.qtxScreenshot || "";
    // The sound file as base64; whether the page's sound started (its
    // audio context is made at the first click or key).
    if (outputs["audio-out"]) {
      try {
        let text = "";
        for (const byte of game.FS.readFile(outputs["audio-out"])) text += String.fromCharCode(byte);
        result.audio = btoa(text);
      } catch (e) { result.audio = ""; }
    }
    result.audioContext = (game && game.qtxAudioState) || "none";
    if (code !== 0 && errors.length) showNotice("Quibbletronix", errors.join("\n"));
    window.quibbletronix = result;
  }

  // The board's threads but the game's own run on workers started with the
  // module, one a thread asked for (as the board counts them: 0 is one a
  // core, at most 64). At least one: the module waits for its workers
  // before it starts, and for an empty pool it would wait forever.
  const threaded = self.crossOriginIsolated === true;
  const script = threaded ? "quibbletronix-threads.js" : "quibbletronix.js";
  const asked = /^[0-9]+$/.test(threadsAsked) ? Number(threadsAsked) : 1;
  const drawingWorkers = Math.max(1, Math.min(asked === 0 ? navigator.hardwareConcurrency : asked, 64) - 1);

  const files = {};
  try {
    await new Promise((resolve, reject) => {
      const element = document.createElement("script");
      element.src = script;
      element.onload = resolve;
      element.onerror = () => reject(new Error(`${script}: not loaded`));
      document.head.append(element);
    });
    for (const name of pictures) files[name + ".pcx"] = await fetchBytes(`data/${name}.pcx`);
    files["console-font.pgm"] = await fetchBytes("data/console-font.pgm");
  } catch (error) {
    showNotice("Quibbletronix", `The page is missing a file of the game: ${error.message}`);
    window.quibbletronix = { ended: true, exitCode: 1, console: "" };
    return;
  }
  // A scripted input or demo that cannot be fetched is left out: the
  // option parser then says that it cannot be read, as natively. One that
  // names a folder (its address ends in "/", or the server sent it there)
  // is a folder in the page's memory too, which the parser refuses as one.
  const folders = [];
  for (const path of inputs) {
    try {
      const bytes = await fetchFile(path);
      if (bytes) files[path] = bytes; else folders.push(path);
    } catch (error) { console.warn(error.message); }
  }

  game = await createQuibbletronix({
    qtxDrawingWorkers: drawingWorkers,
    mainScriptUrlOrBlob: script,
    print: line => lines.push(line),
    printErr: line => { errors.push(line); console.warn(line); },
    onExit: finish,
    onAbort: what => { errors.push(String(what)); finish(1); },
    qtxPass: (pass, handedBackMs) => {
      state.frame = pass;
      // A benchmark that put an array here before the page loaded gets the
      // time each pass ends, less the time the page had between passes.
      const times = window.quibbletronixPassTimes;
      if (Array.isArray(times)) {
        pausedMs += handedBackMs;
        times.push(performance.now() - pausedMs);
      }
    },
    qtxNotice: showNotice,
  });
  // What cannot be put in place (a file whose name a folder holds) is
  // left out as what cannot be fetched.
  const putInPlace = (path, put) => {
    try { put(); } catch (error) { console.warn(`${path}: not put in the page's memory (${error})`); }
  };
  for (const path of folders) putInPlace(path, () => game.FS.mkdirTree(path));
  for (const [path, bytes] of Object.entries(files)) {
    putInPlace(path, () => {
      const folder = path.includes("/") ? path.slice(0, path.lastIndexOf("/")) : "";
      if (folder) game.FS.mkdirTree(folder);
      game.FS.writeFile(path, bytes);
    });
  }
  document.getElementById("screen").focus();
  try {
    game.callMain(args);
  } catch (error) {
    if (!(error && error.name === "ExitStatus")) { errors.push(String(error)); finish(1); }
  }
})();
