// Runs the page in headless Chromium (Debian's) over the DevTools protocol
// (or in Firefox ESR over WebDriver BiDi)
// and writes what it showed and told into a folder, for the browser tests
// and the browser row of bench/run.
//
// Usage: node drive.mjs SITE QUERY OUTDIR [STEP]...
//   SITE: the folder tools/web-serve serves (build-web/, or a folder with
//   its files and a test's own); QUERY: the page's options ("seed=3&trace").
//   STEP: "viewport W H" (the page's size, before it loads; 800 by 600
//   unless given), "click" (the middle of the canvas), "move DX DY" (the mouse, by
//   that much), "key NAME" (a press and release: "KeyP", "KeyO"...),
//   "wait MS", "frames N" (until the run has passed frame N), "snap" (the
//   canvas into canvas.png and the pointer lock into lock.txt),
//   "end" (until the run ends; at most 120 s), "not-isolated" (served
//   without the headers of cross-origin isolation), "profile" (the
//   DevTools CPU profile of the whole run into profile.cpuprofile, which
//   Chromium's DevTools open; bench/web-profile sums it up),
//   "canvas W H" (the picture's size on the page, set before the game
//   starts), "touch" (a touch screen), "throttle KBITS MS" (the line's
//   speed and latency, before the page loads),
//   "tap" (a touch tap on the middle of the canvas), "drag DX DY" and
//   "drag2 DX DY" (one finger's and two fingers' drag from there, in ten
//   steps), "page-key CODE" (the page's button for the game's key), "look" (what the page shows, a JSON line into look.txt, and the
//   trace of a game that has ended into look-trace.txt),
//   "press COMBO" ("F5", "Control+KeyR": the keys down in order, then up;
//   into keys.txt, "COMBO reloaded" when the page loaded again, else
//   "COMBO taken" or "COMBO left" as the page took the key from the
//   browser or not), "reload" (the page again, until its first pass),
//   "play-again" (the end notice's button, until the new game's first
//   pass), "setting KEY VALUE" (a field of the settings panel),
//   "offline-ready" (until the service worker keeps the page's files),
//   "stop-server", "cpu S" (the share of a core that the page's renderer
//   and GPU processes take over S seconds, and each of their threads by
//   name, a JSON line into cpu.txt), "page NAME" (the site's page NAME
//   instead of the game's), "firefox" (Firefox ESR in place of Chromium),
//   "accept-encoding VALUE" (the codings the browser says it takes, before
//   the page loads), "window" (Chromium with a window on $DISPLAY, not
//   headless: the keys of "xkey" are the window system's), "xkey COMBO"
//   (as "press", but real key events of the X server, by xdotool, to the
//   browser's window made active; into keys.txt as "press" writes, then
//   the window's outer size, "F5 reloaded 800x600"; "reloaded" only for
//   a navigation of type reload).
// OUTDIR gets load.txt (the bytes and requests of the page's load and
// the time of its first pass, a JSON line), encodings.txt (each file of
// the first load and the coding it came in, "quibbletronix.wasm br"), exit-code, console.txt, trace.txt, demo.txt, screenshot.png, sound.wav,
// notice.txt (the page's notice), pass-times.json (when each pass ended,
// in ms) and state.json (window.quibbletronix without the big fields) at
// the end.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import readline from "node:readline";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const [site, query, out, ...steps] = process.argv.slice(2);
if (!site || query === undefined || !out) {
  console.error("usage: node drive.mjs SITE QUERY OUTDIR [STEP]...");
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

// The page is served by the project's own server, on a free port.
const serve = path.join(path.dirname(fileURLToPath(import.meta.url)), "../../tools/web-serve");
const isolation = steps.includes("not-isolated") ? ["--not-isolated"] : [];
const server = spawn(serve, ["0", "--dir", site, ...isolation], { stdio: ["ignore", "pipe", "inherit"] });
const address = await new Promise((resolve, reject) => {
  readline.createInterface({ input: server.stdout }).once("line", resolve);
  server.once("exit", code => reject(new Error(`web-serve ended with ${code}`)));
});
// "page NAME": another page of the site than the game's.
const pageStep = steps.find(step => step.startsWith("page "));
const url = `${pageStep ? address.replace(/[^/]*$/, pageStep.slice(5)) : address}?${query}`;
const viewport = steps.find(step => step.startsWith("viewport "));
const [width, height] = viewport ? viewport.split(" ").slice(1).map(Number) : [800, 600];

const canvasStep = steps.find(step => step.startsWith("canvas "));
const throttleStep = steps.find(step => step.startsWith("throttle "));
const touch = steps.includes("touch");
const windowed = steps.includes("window");
const acceptStep = steps.find(step => step.startsWith("accept-encoding "));
const write = (name, text) => fs.appendFileSync(path.join(out, name), text + "\n");
const xdotool = (...args) => execFileSync("xdotool", args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
// The X key names of the page's modifiers; a letter's is its small letter.
const X_KEYS = { Control: "ctrl", Shift: "shift", Alt: "alt", Meta: "super" };

// "firefox": Debian's Firefox ESR over WebDriver BiDi in place of
// Chromium; the steps that need Chromium's own protocol (touch, throttle,
// profile, cpu, window) are Chromium's only.
const firefox = steps.includes("firefox");
const browser = await puppeteer.launch(firefox ? {
  browser: "firefox",
  executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
  headless: true,
} : {
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: !windowed,
  defaultViewport: windowed ? null : undefined,  // a window's page is as large as the window
  args: ["--no-sandbox", "--disable-gpu", `--window-size=${width},${height}`],
});
// The share of a core that the browser's renderer and GPU processes took
// over `seconds`: their user and system time, from /proc.
async function cpuShare(browserPid, seconds) {
  const tick = 100;  // clock ticks a second (USER_HZ), as Linux reports them
  const processes = () => {
    const found = {};
    const parents = {};
    for (const pid of fs.readdirSync("/proc").filter(name => /^[0-9]+$/.test(name))) {
      try {
        const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
        const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
        // Each thread's time, by its id and name ("main" for the process's
        // own): where in the browser the time goes.
        const threads = {};
        for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
          const task = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, "utf8");
          const name = tid === pid ? "main" : task.slice(task.indexOf("(") + 1, task.lastIndexOf(")"));
          const taskFields = task.slice(task.lastIndexOf(")") + 2).split(" ");
          threads[`${tid} ${name}`] = Number(taskFields[11]) + Number(taskFields[12]);
        }
        parents[pid] = { parent: fields[1], time: Number(fields[11]) + Number(fields[12]), threads,
                         line: fs.readFileSync(`/proc/${pid}/cmdline`, "utf8") };
      } catch (error) { /* gone */ }
    }
    const ours = pid => pid && (pid === String(browserPid) || (parents[pid] && ours(parents[pid].parent)));
    for (const [pid, p] of Object.entries(parents)) {
      const kind = /--type=renderer/.test(p.line) ? "renderer" : /--type=gpu-process/.test(p.line) ? "gpu" : null;
      if (kind && ours(pid)) found[pid] = { kind, time: p.time, threads: p.threads };
    }
    return found;
  };
  const before = processes();
  await new Promise(resolve => setTimeout(resolve, seconds * 1000));
  const after = processes();
  const share = { renderer: 0, gpu: 0, threads: {} };
  for (const [pid, p] of Object.entries(after)) {
    share[p.kind] += (p.time - (before[pid] ? before[pid].time : 0)) / tick / seconds;
    for (const [thread, time] of Object.entries(p.threads)) {
      const taken = time - (before[pid] && before[pid].threads[thread] || 0);
      const name = `${p.kind} ${thread.replace(/^[0-9]+ /, "")}`;  // threads of one name summed
      if (taken > 0) share.threads[name] = (share.threads[name] || 0) + taken / tick / seconds;
    }
  }
  return share;
}

let code = 0;
try {
  const page = await browser.newPage();
  if (firefox) await page.setViewport({ width, height });
  else if (!windowed) await page.setViewport({ width, height, hasTouch: touch, isMobile: false });
  const cdp = firefox ? null : await page.createCDPSession();
  if (acceptStep) await page.setExtraHTTPHeaders({ "Accept-Encoding": acceptStep.slice(16) });
  let firstLoad = true;
  page.on("response", response => {
    const coding = response.headers()["content-encoding"] || "none";
    if (firstLoad) write("encodings.txt", `${new URL(response.url()).pathname.slice(1)} ${coding}`);
  });
  if (throttleStep) {
    // The page's line, and the service worker's (which fetches for it
    // once it is there).
    const [kbits, ms] = throttleStep.split(" ").slice(1).map(Number);
    const throttle = async session => {
      await session.send("Network.enable");
      await session.send("Network.emulateNetworkConditions", {
        offline: false, latency: ms, downloadThroughput: kbits * 1000 / 8, uploadThroughput: kbits * 1000 / 8 });
    };
    await throttle(cdp);
    browser.on("targetcreated", async target => {
      if (target.type() === "service_worker") await throttle(await target.createCDPSession());
    });
  }
  if (canvasStep) {
    const [w, h] = canvasStep.split(" ").slice(1).map(Number);
    await page.evaluateOnNewDocument((w, h) => {
      document.addEventListener("DOMContentLoaded", () => {
        const stage = document.getElementById("stage");
        Object.assign(stage.style, { width: `${w}px`, height: `${h}px`, aspectRatio: "auto" });
      });
    }, w, h);
  }
  page.on("console", message => fs.appendFileSync(path.join(out, "page-log.txt"), message.text() + "\n"));
  page.on("pageerror", error => fs.appendFileSync(path.join(out, "page-log.txt"), "error: " + error.message + "\n"));
  await page.evaluateOnNewDocument(() => { window.quibbletronixPassTimes = []; });
  const profiler = steps.includes("profile") ? await page.createCDPSession() : null;
  if (profiler) {
    await profiler.send("Profiler.enable");
    await profiler.send("Profiler.setSamplingInterval", { interval: 100 });
    await profiler.send("Profiler.start");
  }
  const started = () => page.waitForFunction(
    () => window.quibbletronix && (window.quibbletronix.frame > 0 || window.quibbletronix.ended),
    { timeout: 60000 });
  await page.goto(url);
  await started();
  firstLoad = false;
  // What came over the line, from the page's own timings (bytes: the
  // bodies as sent, compressed or not; content: the files' own bytes).
  write("load.txt", JSON.stringify(await page.evaluate(() => {
    const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
    return { bytes: entries.reduce((sum, e) => sum + e.encodedBodySize, 0),
             content: entries.reduce((sum, e) => sum + e.decodedBodySize, 0),
             requests: entries.length, firstPassMs: window.quibbletronix.firstPassMs };
  })));
  const middle = async () => {
    const box = await (await page.$("#screen")).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  // The keys of COMBO ("Control+KeyR") sent by `send`: "taken" or "left"
  // as the page took them from the browser or not, "reloaded" when the
  // page was loaded again by a reload (once its first pass is there).
  const pressed = async (combo, send) => {
    await page.evaluate(() => {
      window.qtxBefore = true;
      window.addEventListener("keydown", event => { window.qtxTaken = event.defaultPrevented; });
    });
    await send(combo.split("+"));
    await new Promise(resolve => setTimeout(resolve, 1500));
    try {
      const what = await page.evaluate(() => window.qtxBefore ? (window.qtxTaken ? "taken" : "left") : "again");
      if (what !== "again") return what;
    } catch (error) {
      // the page went while it was asked
    }
    await started();
    const type = await page.evaluate(() => performance.getEntriesByType("navigation")[0].type);
    return type === "reload" ? "reloaded" : `loaded by ${type}`;
  };
  let pointer = null;  // where the mouse is, once it has moved
  for (const step of steps) {
    const [verb, ...rest] = step.split(" ");
    const touchAt = async (type, points) =>
      cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    const drag = async (fingers, dx, dy) => {
      const [x, y] = await middle();
      const at = share => Array.from({ length: fingers }, (_, i) => [x + i * 40 + dx * share, y + dy * share]);
      await touchAt("touchStart", at(0));
      for (let i = 1; i <= 10; i++) {
        await touchAt("touchMove", at(i / 10));
        await new Promise(resolve => setTimeout(resolve, 20));
      }
      await touchAt("touchEnd", []);
    };
    if (["viewport", "not-isolated", "profile", "canvas", "touch", "throttle", "window", "accept-encoding", "page",
         "firefox"].includes(verb)) {
      continue;
    } else if (verb === "tap") {
      const [x, y] = await middle();
      await touchAt("touchStart", [[x, y]]);
      await touchAt("touchEnd", []);
    } else if (verb === "drag" || verb === "drag2") {
      await drag(verb === "drag" ? 1 : 2, Number(rest[0]), Number(rest[1]));
    } else if (verb === "page-key") {
      // The page's button for the key, pressed and let go by touch.
      await page.evaluate(async code => {
        const button = document.querySelector(`#touch-keys button[data-code="${code}"]`);
        button.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, pointerType: "touch" }));
        await new Promise(resolve => setTimeout(resolve, 100));
        button.dispatchEvent(new PointerEvent("pointerup", { bubbles: true, pointerType: "touch" }));
      }, rest[0]);
    } else if (verb === "look") {
      // A game that has ended leaves its trace there too (look-trace.txt).
      const trace = await page.evaluate(() => window.quibbletronix.ended ? window.quibbletronix.trace : null);
      if (typeof trace === "string") fs.writeFileSync(path.join(out, "look-trace.txt"), trace);
      write("look.txt", JSON.stringify(await page.evaluate(async () => {
        const shown = id => !document.getElementById(id).hidden;
        const icon = await fetch("favicon.ico");
        const manifest = await (await fetch("manifest.webmanifest")).json();
        return { favicon: icon.ok && icon.headers.get("Content-Type"),
                 manifest: [manifest.name, manifest.start_url, manifest.display, manifest.icons.length].join(" "), clickToPlay: shown("click-to-play"), end: shown("end"), loading: shown("loading"),
                 score: document.getElementById("end-score").textContent,
                 lock: document.pointerLockElement ? document.pointerLockElement.id : "",
                 frame: window.quibbletronix.frame, ended: window.quibbletronix.ended,
                 text: document.body.innerText };
      })));
    } else if (verb === "press") {
      write("keys.txt", `${rest[0]} ${await pressed(rest[0], async keys => {
        for (const key of keys) await page.keyboard.down(key);
        for (const key of keys.reverse()) await page.keyboard.up(key);
      })}`);
    } else if (verb === "xkey") {
      const what = await pressed(rest[0], async keys => {
        // To the active window, as a player's keyboard: an event sent to
        // a window (xdotool key --window) is one the browser disregards.
        // The browser's window is named by the page's title (its other
        // ones, as the full screen's notice, are not).
        const window = xdotool("search", "--sync", "--onlyvisible", "--all", "--pid", String(browser.process().pid),
                               "--name", `^${await page.title()}`).split("\n")[0];
        xdotool("windowactivate", "--sync", window);
        xdotool("key", keys.map(key => X_KEYS[key] || (key.startsWith("Key") ? key.slice(3).toLowerCase() : key)).join("+"));
      });
      const size = await page.evaluate(() => `${window.outerWidth}x${window.outerHeight}`);
      write("keys.txt", `${rest[0]} ${what} ${size}`);
    } else if (verb === "reload") {
      await page.reload();
      await started();
    } else if (verb === "play-again") {
      await page.click("#play-again");
      await page.waitForFunction(() => !window.quibbletronix.ended && window.quibbletronix.frame > 0,
                                 { timeout: 60000 });
    } else if (verb === "setting") {
      await page.evaluate((name, value) => {
        document.getElementById("settings").open = true;
        const field = document.querySelector(`#settings-form [name="${name}"]`);
        if (field.type === "checkbox") field.checked = value === "yes"; else field.value = value;
        field.dispatchEvent(new Event("change", { bubbles: true }));
      }, rest[0], rest[1]);
    } else if (verb === "offline-ready") {
      await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const wanted = Object.keys(await (await fetch("files.json")).json()).length;
        for (;;) {
          const kept = await (await caches.open("quibbletronix")).keys();
          if (kept.length > wanted) return;
          await new Promise(resolve => setTimeout(resolve, 100));
        }
      });
    } else if (verb === "stop-server") {
      const gone = new Promise(resolve => server.once("exit", resolve));
      server.kill();
      await gone;
    } else if (verb === "cpu") {
      write("cpu.txt", JSON.stringify(await cpuShare(browser.process().pid, Number(rest[0]))));
    } else if (verb === "click") {
      const [x, y] = await middle();
      await page.mouse.click(x, y);
      pointer = [x, y];
    } else if (verb === "move") {
      // Motion under the pointer lock comes as movementX/Y of each event.
      pointer = pointer || await middle();
      pointer = [pointer[0] + Number(rest[0]), pointer[1] + Number(rest[1])];
      await page.mouse.move(pointer[0], pointer[1]);
    } else if (verb === "unlock") {
      // As the browser does on Escape: the pointer lock ends.
      await page.evaluate(() => document.exitPointerLock());
    } else if (verb === "key") {
      await page.keyboard.press(rest[0]);
    } else if (verb === "wait") {
      await new Promise(resolve => setTimeout(resolve, Number(rest[0])));
    } else if (verb === "frames") {
      await page.waitForFunction(n => window.quibbletronix.ended || window.quibbletronix.frame >= n,
                                 { timeout: 120000, polling: 50 }, Number(rest[0]));
    } else if (verb === "snap") {
      const canvas = await page.evaluate(() => document.querySelector("#screen").toDataURL("image/png"));
      fs.writeFileSync(path.join(out, "canvas.png"), Buffer.from(canvas.split(",")[1], "base64"));
      const lock = await page.evaluate(() => document.pointerLockElement ? document.pointerLockElement.id : "");
      fs.writeFileSync(path.join(out, "lock.txt"), lock);
    } else if (verb === "end") {
      await page.waitForFunction(() => window.quibbletronix.ended, { timeout: 120000, polling: 100 });
    } else {
      throw new Error(`unknown step "${step}"`);
    }
  }
  if (profiler) {
    const { profile } = await profiler.send("Profiler.stop");
    fs.writeFileSync(path.join(out, "profile.cpuprofile"), JSON.stringify(profile));
  }
  const state = await page.evaluate(() => window.quibbletronix);
  if (state.ended) fs.writeFileSync(path.join(out, "exit-code"), String(state.exitCode));
  for (const [field, file] of [["console", "console.txt"], ["trace", "trace.txt"], ["demo", "demo.txt"]]) {
    if (typeof state[field] === "string") fs.writeFileSync(path.join(out, file), state[field]);
  }
  if (state.audio) fs.writeFileSync(path.join(out, "sound.wav"), Buffer.from(state.audio, "base64"));
  if (state.screenshot) {
    fs.writeFileSync(path.join(out, "screenshot.png"), Buffer.from(state.screenshot.split(",")[1], "base64"));
  }
  const notice = await page.evaluate(() => {
    const shown = document.getElementById("notice");
    return !shown || shown.hidden ? "" : document.getElementById("notice-text").textContent;
  });
  fs.writeFileSync(path.join(out, "notice.txt"), notice);
  fs.writeFileSync(path.join(out, "pass-times.json"),
                   JSON.stringify(await page.evaluate(() => window.quibbletronixPassTimes)));
  fs.writeFileSync(path.join(out, "state.json"),
                   JSON.stringify({ ...state, console: undefined, trace: undefined, demo: undefined, screenshot: undefined,
                                   audio: undefined }));
} catch (error) {
  console.error(`drive: ${error.message}`);
  code = 1;
} finally {
  await browser.close();
  server.kill();
}
process.exit(code);
