// The browser build driven in headless Chromium (tools/web/browser_test.sh runs it).
//
// Serves the build on loopback beside the real leaderboard server (its own process, allowed
// the page's origin), then for each phone size, from a fresh browser profile: the first start
// opens the splash and the story opening, each skipped by a tap, then the tutorial (the time
// to that is the first action's); a tap on "跳过教程" saves the profile and opens the home screen; a tap
// on the start button (and on a loadout card) leads into a run; the saves are in IndexedDB;
// after a reload the game starts at the home screen, so it read the saved profile back.
// Last, against a board that takes connections and never answers, a new pilot's name
// registration must not hold the page: frames go on while it waits, and it gives up after
// its time-out.
// Everything is checked by structure (the game's own report of its scene and buttons,
// Module._sd_page_state), never by pixels; screenshots are taken for people. Prints the
// figures (download size, start times, frame rates) and ends with "N passed, N failed".
//
//   node browser_test.mjs --site DIR [--shots DIR] [--chromium PATH] [--board PATH]
//                         [--sizes 2340x1080,1600x720]
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { chromium } from "playwright-core";

const HOME = "新主界面";
const RUN = "SampleScene";

function args() {
  const out = { site: "build-web/site", shots: "build-web/shots", chromium: process.env.SD_CHROMIUM || "",
                sizes: "2340x1080,1600x720", board: "build/app/board/sectordrift-board" };
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i += 2) {
    const k = a[i].replace(/^--/, "");
    if (!(k in out)) throw new Error(`unknown flag ${a[i]}`);
    out[k] = a[i + 1];
  }
  if (!out.chromium) {
    try { out.chromium = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim(); } catch { }
  }
  if (!out.chromium) throw new Error("no chromium on PATH (apt-get install chromium, or --chromium PATH)");
  return out;
}

// Starts tools/web/serve.py on a free loopback port; resolves with its address once it listens.
function serve(site) {
  return new Promise((resolve, reject) => {
    const here = path.dirname(new URL(import.meta.url).pathname);
    const child = spawn("python3", [path.join(here, "serve.py"), "--site", site, "--port", "0"],
                        { stdio: ["ignore", "pipe", "inherit"] });
    let buf = "";
    const timer = setTimeout(() => reject(new Error("the server did not start")), 20000);
    child.stdout.on("data", (d) => {
      buf += d;
      const m = /serving (http:\/\/\S+)/.exec(buf);
      if (m) { clearTimeout(timer); resolve({ url: m[1], child }); }
    });
    child.on("exit", (code) => reject(new Error(`the server ended (${code})`)));
  });
}

// Starts the leaderboard server on a free loopback port with a board of its own, allowing
// the page's origin; resolves with its address once it has written its port.
function board(exe, origin) {
  return new Promise((resolve, reject) => {
    const dir = fs.mkdtempSync("/tmp/sd-web-board-");
    const portFile = path.join(dir, "port");
    const child = spawn(exe, ["--port", "0", "--port-file", portFile, "--db", path.join(dir, "board.db"),
                              "--allow-origin", origin, "--access-log", "off"],
                        { stdio: ["ignore", "ignore", "inherit"] });
    child.on("error", reject);
    const end = Date.now() + 20000;
    const poll = () => {
      const text = fs.existsSync(portFile) ? fs.readFileSync(portFile, "utf8").trim() : "";
      if (/^\d+$/.test(text)) return resolve({ url: `http://127.0.0.1:${text}`, child, dir });
      if (Date.now() > end) return reject(new Error("the board did not start"));
      setTimeout(poll, 50);
    };
    poll();
  });
}

const results = [];
function check(name, ok, detail = "") {
  results.push({ name, ok });
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
  return ok;
}

async function state(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module._sd_page_state) return null;
    const p = Module._sd_page_state();
    const text = Module.UTF8ToString ? Module.UTF8ToString(p) : "";
    Module._free(p);
    return text ? JSON.parse(text) : null;
  });
}

// Polls `test(state)` until it holds; returns the state, or null after `seconds`.
async function waitFor(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const s = await state(page).catch(() => null);
    if (s && test(s)) return s;
    await page.waitForTimeout(100);
  }
  return null;
}

// The page position (CSS pixels) of a point in the game's back buffer.
async function toPage(page, s, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById("canvas").getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (x * r.width) / s.width, y: r.top + (y * r.height) / s.height };
}

async function savedFiles(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const req = indexedDB.open("/save");
    req.onerror = () => resolve([]);
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve([]);
      const keys = db.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => resolve(keys.result.map(String));
      keys.onerror = () => resolve([]);
    };
  }));
}

async function tap(page, s, name) {
  const b = s.buttons.find((x) => x.name === name);
  const at = await toPage(page, s, b.x + b.w / 2, b.y + b.h / 2);
  await page.touchscreen.tap(at.x, at.y);
}

const shown = (name) => (s) => s.buttons.some((b) => b.name === name && b.interactable && b.reachable);

// Taps an empty spot of the screen (left middle, where nothing of the splash or the opening
// is) about twice a second until `test(state)` holds in two reports in a row; returns the
// state, or null after `seconds`.
async function tapUntil(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let lastTap = 0, held = 0;
  while (Date.now() < end) {
    const s = await state(page).catch(() => null);
    if (s && test(s)) {
      if (++held >= 2) return s;
    } else {
      held = 0;
      if (s && s.drawn > 0 && Date.now() - lastTap > 500) {
        const at = await toPage(page, s, s.width * 0.04, s.height * 0.5);
        await page.touchscreen.tap(at.x, at.y);
        lastTap = Date.now();
      }
    }
    await page.waitForTimeout(100);
  }
  return null;
}

// A loopback server that takes connections and never answers: a hanging leaderboard.
function hangingServer() {
  return new Promise((resolve) => {
    const sockets = new Set();
    const server = net.createServer((socket) => { sockets.add(socket); socket.on("error", () => {}); });
    server.listen(0, "127.0.0.1", () => resolve({
      url: `http://127.0.0.1:${server.address().port}`,
      close: () => { for (const s of sockets) s.destroy(); server.close(); },
    }));
  });
}

// Evaluates the page's state, or null when the page does not answer within `seconds` (its
// thread is held).
async function stateWithin(page, seconds) {
  return Promise.race([state(page).catch(() => null),
                       new Promise((r) => setTimeout(() => r(null), seconds * 1000))]);
}

// A new pilot who taps nothing (the splash and the opening play out: the time to the first
// action without a tap) registers a name with a board that never answers: the page goes on
// drawing while the registration waits, and after its time-out the name is kept offline.
async function hangingBoard(browser, base, size, shots) {
  const [w, h] = size.split("x").map(Number);
  const hang = await hangingServer();
  const context = await browser.newContext({ viewport: { width: w, height: h }, hasTouch: true,
                                             isMobile: false, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const figures = {};
  try {
    // This new player waits, tapping nothing, through the splash and the whole opening.
    const began = Date.now();
    await page.goto(`${base}?seed=7&nofullscreen&board=${encodeURIComponent(hang.url)}`);
    const layout = await waitFor(page, (s) => s.scene === RUN && shown("layoutFinishButton")(s), 120);
    figures.firstActionWaiting = (Date.now() - began) / 1000;
    if (!check("hanging board: the tutorial's layout panel", !!layout)) return figures;
    await tap(page, layout, "layoutFinishButton");
    // The terminal boots and asks the name: its confirm key appears.
    const prompt = await waitFor(page, (s) => shown("确定")(s), 60);
    if (!check("hanging board: the terminal asks the name", !!prompt)) return figures;
    await page.waitForTimeout(500);
    await page.keyboard.type("patient7");
    const before = await state(page);
    await page.keyboard.press("Enter");
    const sent = Date.now();
    // Inside the registration's time-out (3 s) the page must keep drawing and answering.
    await page.waitForTimeout(2000);
    const during = await stateWithin(page, 5);
    figures.framesWhileWaiting = during ? during.drawn - before.drawn : 0;
    figures.fpsWhileWaiting = during ? during.fps : 0;
    check("hanging board: frames go on while the registration waits", !!during && figures.framesWhileWaiting > 5,
          during ? `${figures.framesWhileWaiting} frames in 2 s, ${during.fps.toFixed(1)} fps` : "the page did not answer");
    check("hanging board: the registration is still out", !!during && during.buttons.some((b) => b.name === "确定"));
    const after = await waitFor(page, (s) => !s.buttons.some((b) => b.name === "确定"), 30);
    figures.registrationEnded = (Date.now() - sent) / 1000;
    check("hanging board: after its time-out the name is taken offline", !!after,
          after ? `${figures.registrationEnded.toFixed(1)} s after Enter` : "");
    await page.screenshot({ path: path.join(shots, `hanging-board-${w}x${h}.png`) });
  } finally {
    await context.close();
    hang.close();
  }
  return figures;
}

async function runSize(browser, base, boardUrl, size, shots) {
  const [w, h] = size.split("x").map(Number);
  const tag = `${w}x${h}`;
  const context = await browser.newContext({ viewport: { width: w, height: h }, hasTouch: true,
                                             isMobile: false, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });
  const figures = { tag };
  const url = `${base}?seed=7&nofullscreen&board=${encodeURIComponent(boardUrl)}`;

  // First start: the splash, then the tutorial's story opening, each skipped by a tap, as a
  // new player who taps whenever nothing answers yet; then the tutorial with its skip button.
  let began = Date.now();
  await page.goto(url);
  if (await waitFor(page, (s) => s.drawn > 0, 120)) figures.firstFrame = (Date.now() - began) / 1000;
  const tutorial = await tapUntil(page, (s) => s.scene === RUN && shown("skipHelpButton")(s), 120);
  figures.firstStart = (Date.now() - began) / 1000;
  if (!check(`${tag}: a fresh profile starts in the tutorial`, !!tutorial,
             tutorial ? `${figures.firstStart.toFixed(1)} s` : problems.join(" | "))) {
    await page.screenshot({ path: path.join(shots, `failed-${tag}.png`) });
    await context.close();
    return figures;
  }
  check(`${tag}: the back buffer has the screen's shape`,
        Math.abs(tutorial.width / tutorial.height - w / h) < 0.01, `${tutorial.width}x${tutorial.height}`);
  await page.screenshot({ path: path.join(shots, `tutorial-${tag}.png`) });

  // Skip it: the profile is saved and the home screen opens.
  await tap(page, tutorial, "skipHelpButton");
  const home = await waitFor(page, (s) => s.scene === HOME && s.drawn > 0 && shown("startButton")(s), 60);
  if (!check(`${tag}: the home screen draws after the skip`, !!home, home ? `${home.buttons.length} buttons` : "")) {
    await page.screenshot({ path: path.join(shots, `failed-${tag}.png`) });
    await context.close();
    return figures;
  }
  await page.waitForTimeout(3000);  // the greeting types itself
  const settled = await state(page);
  figures.homeFps = settled.fps;
  await page.screenshot({ path: path.join(shots, `home-${tag}.png`) });

  let files = [];
  const until = Date.now() + 20000;
  while (Date.now() < until) {
    files = (await savedFiles(page)).filter((k) => /\/save\/SaveData_.*\.dat$/.test(k));
    if (files.some((f) => f.endsWith("SaveData_GameData.dat"))) break;
    await page.waitForTimeout(250);
  }
  check(`${tag}: the saves are in IndexedDB`, files.some((f) => f.endsWith("SaveData_GameData.dat")),
        files.map((f) => path.basename(f)).join(", "));

  // A finger on the start button, then on a loadout card: a run starts.
  await tap(page, settled, "startButton");
  let run = null;
  const runUntil = Date.now() + 60000;
  while (!run && Date.now() < runUntil) {
    const s = await state(page);
    if (s && s.scene === RUN && s.drawn > 0) run = s;
    else if (s && s.scene === HOME && shown("card1")(s)) { await tap(page, s, "card1"); await page.waitForTimeout(500); }
    else await page.waitForTimeout(100);
  }
  check(`${tag}: a tap on start leads into a run`, !!run);
  if (run) {
    // A thumb on the joystick, pushed to the right and held: the ship flies right.
    const ready = await waitFor(page, (s) => s.scene === RUN && s.player && s.joysticks.length > 0, 20);
    if (ready) {
      await page.waitForTimeout(2500);  // the fly-in
      const before = await state(page);
      const j = before.joysticks[0];
      const from = await toPage(page, before, j.x + j.w / 2, j.y + j.h / 2);
      const to = await toPage(page, before, j.x + j.w * 0.95, j.y + j.h / 2);
      const cdp = await context.newCDPSession(page);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: from.x, y: from.y, id: 1 }] });
      for (let i = 1; i <= 5; ++i) {
        await page.waitForTimeout(50);
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove",
          touchPoints: [{ x: from.x + ((to.x - from.x) * i) / 5, y: from.y, id: 1 }] });
      }
      await page.waitForTimeout(2000);
      const after = await state(page);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      const moved = after.player.x - before.player.x;
      check(`${tag}: the joystick moves the ship`, moved > 0.5 && Math.abs(after.player.y - before.player.y) < moved,
            `x ${before.player.x.toFixed(2)} -> ${after.player.x.toFixed(2)}, y ${before.player.y.toFixed(2)} -> ${after.player.y.toFixed(2)}`);
    } else {
      check(`${tag}: the joystick moves the ship`, false, "no ship or joystick reported");
    }
    await page.waitForTimeout(5000);
    figures.runFps = (await state(page)).fps;
    await page.screenshot({ path: path.join(shots, `run-${tag}.png`) });
  }

  // Reload: the saved profile is read back, so the game opens at the home screen.
  began = Date.now();
  await page.reload();
  const again = await waitFor(page, (s) => s.drawn > 0 && (s.scene === HOME || shown("skipHelpButton")(s)), 120);
  figures.secondStart = (Date.now() - began) / 1000;
  const atHome = !!again && again.scene === HOME &&
                 !!(await waitFor(page, (s) => s.scene === HOME && shown("startButton")(s), 30));
  check(`${tag}: the profile survives a reload`, atHome,
        again ? `${again.scene} after ${figures.secondStart.toFixed(1)} s` : "no frame");
  if (atHome) await page.screenshot({ path: path.join(shots, `home-again-${tag}.png`) });
  check(`${tag}: no page errors`, problems.length === 0, problems.slice(0, 3).join(" | "));
  await context.close();
  return figures;
}

async function main() {
  const a = args();
  fs.mkdirSync(a.shots, { recursive: true });
  const { url, child } = await serve(a.site);
  const origin = new URL(url).origin;
  const server = await board(a.board, origin);
  const browser = await chromium.launch({
    executablePath: a.chromium,
    headless: true,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--no-first-run", "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=no-user-gesture-required"],
  });
  const figures = [];
  let hanging = {};
  try {
    for (const size of a.sizes.split(",")) figures.push(await runSize(browser, url, server.url, size, a.shots));
    hanging = await hangingBoard(browser, url, a.sizes.split(",")[0], a.shots);
  } finally {
    await browser.close();
    child.kill();
    server.child.kill();
    fs.rmSync(server.dir, { recursive: true, force: true });
  }
  let transferred = 0;
  for (const f of ["sectordrift.js", "sectordrift.wasm", "sectordrift.data", "index.html"]) {
    const gz = path.join(a.site, f + ".gz");
    if (fs.existsSync(gz)) transferred += fs.statSync(gz).size;
  }
  console.log("figures:");
  console.log(`  transferred (gzip): ${(transferred / 1048576).toFixed(2)} MiB`);
  const n = (v, unit) => (v === undefined ? "-" : v.toFixed(1) + unit);
  for (const f of figures) {
    console.log(`  ${f.tag}: first frame ${n(f.firstFrame, " s")}, first action (tapping through the splash and the opening) ${n(f.firstStart, " s")}, ` +
                `reload to the home screen ${n(f.secondStart, " s")}, home ${n(f.homeFps, " fps")}, ` +
                `run ${n(f.runFps, " fps")} (headless, software WebGL)`);
  }
  if (hanging.firstActionWaiting !== undefined)
    console.log(`  first action without tapping (the splash and the opening played out): ${n(hanging.firstActionWaiting, " s")}`);
  if (hanging.framesWhileWaiting !== undefined)
    console.log(`  hanging board: ${hanging.framesWhileWaiting} frames drawn in the 2 s after Enter (${n(hanging.fpsWhileWaiting, " fps")}), ` +
                `registration given up ${n(hanging.registrationEnded, " s")} after Enter`);
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); console.log("0 passed, 1 failed"); process.exit(1); });
