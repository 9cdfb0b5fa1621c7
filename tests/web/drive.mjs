// Runs the page in headless Chromium (Debian's) over the DevTools protocol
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
//   Chromium's DevTools open; bench/web-profile sums it up).
// OUTDIR gets exit-code, console.txt, trace.txt, demo.txt, screenshot.png, sound.wav,
// notice.txt (the page's notice), pass-times.json (when each pass ended,
// in ms) and state.json (window.quibbletronix without the big fields) at
// the end.
import { spawn } from "node:child_process";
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
const url = `${address}?${query}`;
const viewport = steps.find(step => step.startsWith("viewport "));
const [width, height] = viewport ? viewport.split(" ").slice(1).map(Number) : [800, 600];

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", `--window-size=${width},${height}`],
});
let code = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  page.on("console", message => fs.appendFileSync(path.join(out, "page-log.txt"), message.text() + "\n"));
  page.on("pageerror", error => fs.appendFileSync(path.join(out, "page-log.txt"), "error: " + error.message + "\n"));
  await page.evaluateOnNewDocument(() => { window.quibbletronixPassTimes = []; });
  const profiler = steps.includes("profile") ? await page.createCDPSession() : null;
  if (profiler) {
    await profiler.send("Profiler.enable");
    await profiler.send("Profiler.setSamplingInterval", { interval: 100 });
    await profiler.send("Profiler.start");
  }
  await page.goto(url);
  await page.waitForFunction(() => window.quibbletronix && (window.quibbletronix.frame > 0 || window.quibbletronix.ended),
                             { timeout: 60000 });
  const middle = async () => {
    const box = await (await page.$("#screen")).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  let pointer = null;  // where the mouse is, once it has moved
  for (const step of steps) {
    const [verb, ...rest] = step.split(" ");
    if (verb === "viewport" || verb === "not-isolated" || verb === "profile") {
      continue;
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
  const notice = await page.evaluate(() => document.getElementById("notice").hidden ? "" : document.getElementById("notice-text").textContent);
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
