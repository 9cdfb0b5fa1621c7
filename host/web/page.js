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
//
// Around the game: a loading bar while the module and the pictures come,
// "click to play" while the game does not hold the pointer, an end notice
// with the score and a new game, the settings panel (page-settings.js),
// the page's own buttons for the game's keys on a touch screen, and the
// service worker that keeps the page's files for a visit without a network.
"use strict";

(async () => {
  const written = { trace: "trace.txt", record: "demo.txt", screenshot: "screenshot.png",
                   "audio-out": "sound.wav" };
  const pictures = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "paused", "minus"];
  const canvas = document.getElementById("screen");
  const loading = document.getElementById("loading");
  const loadingBar = document.getElementById("loading-bar");
  const clickToPlay = document.getElementById("click-to-play");
  const end = document.getElementById("end");
  let state = { ended: false, frame: 0 };
  window.quibbletronix = state;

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

  // The loading bar: the bytes of the page's files as they come, out of
  // their sizes in files.json (made by tools/web-build); without it, a bar
  // that only says that something is coming.
  let loaded = 0, expected = 0;
  const showLoaded = () => { if (expected) loadingBar.value = Math.min(1, loaded / expected); };

  // Only files beside the page, on its own server: the file's bytes, or
  // null when the path names a folder (its address ends in "/", or the
  // server sent the request there). The page's own files are counted on
  // the loading bar as they come; a file for input= (as large as the
  // reader takes) is taken whole, in one buffer.
  const namesFolder = address => new URL(address).pathname.endsWith("/");
  // A reply's body, counted on the loading bar as it comes.
  const countedBody = response => response.body.pipeThrough(new TransformStream({
    transform(chunk, controller) { loaded += chunk.length; showLoaded(); controller.enqueue(chunk); },
  }));
  async function fetchFile(path, counted = false) {
    const address = new URL(path, location.href);
    if (address.origin !== location.origin) throw new Error(`${path}: not beside the page`);
    if (namesFolder(address)) return null;
    const response = await fetch(address);
    if (response.redirected && namesFolder(response.url)) return null;
    if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
    const whole = counted && response.body ? new Response(countedBody(response)) : response;
    return new Uint8Array(await whole.arrayBuffer());
  }
  // The module, compiled by the browser while its bytes come, once: each
  // game of the page is a new instance of it.
  async function fetchCompiled(path) {
    const response = await fetch(new URL(path, location.href));
    if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
    const wasm = new Response(countedBody(response), { headers: { "Content-Type": "application/wasm" } });
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(wasm)
                                        : WebAssembly.compile(await wasm.arrayBuffer());
  }
  async function fetchBytes(path) {
    const bytes = await fetchFile(path, true);
    if (!bytes) throw new Error(`${path}: a folder`);
    return bytes;
  }

  // The board's threads but the game's own run on workers started with the
  // module, one a thread asked for (as the board counts them: 0 is one a
  // core, at most 64). At least one: the module waits for its workers
  // before it starts, and for an empty pool it would wait forever.
  const threaded = self.crossOriginIsolated === true;
  const script = threaded ? "quibbletronix-threads.js" : "quibbletronix.js";
  const module = script.replace(/\.js$/, ".wasm");
  const asked = /^[0-9]+$/.test(threadsAsked) ? Number(threadsAsked) : 1;
  const drawingWorkers = Math.max(1, Math.min(asked === 0 ? navigator.hardwareConcurrency : asked, 64) - 1);

  // All at once, so that each file's time on the line is not added to the
  // next one's.
  const files = {};
  let compiled = null;
  try {
    const dataFiles = [...pictures.map(name => `data/${name}.pcx`), "data/console-font.pgm"];
    const sizes = fetch("files.json").then(response => response.json()).then(sizes => {
      for (const name of [script, module, ...dataFiles]) expected += sizes[name] || 0;
      return sizes;
    }).catch(() => { loadingBar.removeAttribute("value"); return {}; });
    const loader = new Promise((resolve, reject) => {
      const element = document.createElement("script");
      element.src = script;
      element.onload = resolve;
      element.onerror = () => reject(new Error(`${script}: not loaded`));
      document.head.append(element);
    }).then(async () => { loaded += (await sizes)[script] || 0; showLoaded(); });
    const data = dataFiles.map(path => fetchBytes(path).then(bytes => { files[path.slice(5)] = bytes; }));
    // The first missing file in this order is the one named.
    const results = await Promise.allSettled([loader, fetchCompiled(module), ...data]);
    const failed = results.find(result => result.status === "rejected");
    if (failed) throw failed.reason;
    compiled = results[1].value;
  } catch (error) {
    loading.hidden = true;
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
  loading.hidden = true;
  // Offline once opened: the worker keeps the page's files (not on a
  // page without a secure origin, where there is none). Only now, so that
  // what it fetches does not take the line from the game's own files.
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("service-worker.js").catch(error => console.warn(error.message));
  }
  // The web app manifest too: the browser fetches an icon of it at once.
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";

  // "Click to play" while the game is on and the pointer is not its own.
  let touched = false;
  const showClickToPlay = () => {
    clickToPlay.hidden = state.ended || touched || document.pointerLockElement === canvas;
  };
  document.addEventListener("pointerlockchange", showClickToPlay);
  canvas.addEventListener("touchstart", () => { touched = true; showClickToPlay(); }, { passive: true });

  // The page's buttons for the game's keys, pressed and let go as keys
  // are, so that they reach the game as its keys do.
  for (const button of document.querySelectorAll("#touch-keys button")) {
    const send = type => window.dispatchEvent(
      new KeyboardEvent(type, { code: button.dataset.code, key: button.dataset.key }));
    let down = false;
    button.addEventListener("pointerdown", () => { down = true; send("keydown"); });
    for (const up of ["pointerup", "pointercancel", "pointerleave"]) {
      button.addEventListener(up, () => { if (down) { down = false; send("keyup"); } });
    }
  }

  const settings = window.quibbletronixSettings;
  let game = null;

  function finish(code) {
    if (state.ended) return;
    const lines = game.qtxLines, errors = game.qtxErrors;
    const result = { ended: true, exitCode: code, console: lines.map(l => l + "\n").join(""),
                     threaded, drawingThreads: game.qtxDrawingThreads || 0, score: game.qtxScore,
                     games: state.games };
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
    settings.keep(read(settings.path));
    if (code !== 0 && errors.length) showNotice("Quibbletronix", errors.join("\n"));
    state = result;
    window.quibbletronix = result;
    if (code === 0 && typeof result.score === "number") {
      document.getElementById("end-score").textContent = String(result.score);
      end.hidden = false;
      showClickToPlay();
      document.getElementById("play-again").focus();
    }
  }

  // A game that ends while it waits for the browser (in a pass resumed from
  // an animation frame) ends by the module's exit thrown to the top, after
  // onExit has told the page: the game's end, not an error of the page.
  const isExit = thrown => thrown && thrown.name === "ExitStatus";
  window.addEventListener("unhandledrejection", event => { if (isExit(event.reason)) event.preventDefault(); });
  window.addEventListener("error", event => { if (isExit(event.error)) event.preventDefault(); });

  async function play(games) {
    state = { ended: false, frame: 0, games };
    window.quibbletronix = state;
    end.hidden = true;
    showClickToPlay();
    let pausedMs = 0;
    const lines = [], errors = [];
    game = await createQuibbletronix({
      qtxDrawingWorkers: drawingWorkers,
      mainScriptUrlOrBlob: script,
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(compiled, imports).then(instance => receive(instance, compiled));
        return {};
      },
      qtxLines: lines,
      qtxErrors: errors,
      print: line => lines.push(line),
      printErr: line => { errors.push(line); console.warn(line); },
      onExit: finish,
      onAbort: what => { errors.push(String(what)); finish(1); },
      qtxPass: (pass, handedBackMs) => {
        state.frame = pass;
        if (!state.firstPassMs) {
          state.firstPassMs = performance.now();
          if (!manifest.isConnected) document.head.append(manifest);
        }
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
    const folderOf = path => path.includes("/") ? path.slice(0, path.lastIndexOf("/")) : "";
    for (const path of folders) putInPlace(path, () => game.FS.mkdirTree(path));
    const text = settings.text();
    const all = text === null ? files : { ...files, [settings.path]: text };
    for (const [path, bytes] of Object.entries(all)) {
      putInPlace(path, () => {
        if (folderOf(path)) game.FS.mkdirTree(folderOf(path));
        game.FS.writeFile(path, bytes);
      });
    }
    canvas.focus();
    try {
      game.callMain(args);
    } catch (error) {
      if (!isExit(error)) { errors.push(String(error)); finish(1); }
    }
  }

  let games = 1;
  document.getElementById("play-again").onclick = () => play(++games);
  play(games);
})();
