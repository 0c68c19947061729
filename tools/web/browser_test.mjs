// The browser build driven in headless Chromium (tools/web/browser_test.sh runs it).
//
// For each phone size: serves the build on loopback, loads the page from a fresh profile,
// waits for the home screen (by structure: the game's own report of its scene and buttons,
// never by pixels), taps the start button with a touch, checks that the run's scene starts
// and that the saves land in IndexedDB, reloads the page and checks the game reads them back,
// and takes screenshots. Prints the figures (start time, frame rates, sizes) and ends with
// "N passed, N failed".
//
//   node browser_test.mjs --site DIR [--shots DIR] [--chromium PATH] [--sizes 2340x1080,1600x720]
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";

const HOME = "新主界面";
const RUN = "SampleScene";

function args() {
  const out = { site: "build-web/site", shots: "build-web/shots", chromium: process.env.SD_CHROMIUM || "",
                sizes: "2340x1080,1600x720" };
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

async function runSize(browser, base, size, shots) {
  const [w, h] = size.split("x").map(Number);
  const tag = `${w}x${h}`;
  const context = await browser.newContext({ viewport: { width: w, height: h }, hasTouch: true,
                                             isMobile: false, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });

  const began = Date.now();
  await page.goto(`${base}?seed=7&nofullscreen`);
  const home = await waitFor(page, (s) => s.scene === HOME && s.drawn > 30 &&
                             s.buttons.some((b) => b.name === "startButton"), 120);
  const startSeconds = (Date.now() - began) / 1000;
  if (!check(`${tag}: the home screen draws`, !!home,
             home ? `${startSeconds.toFixed(1)} s to the home screen, ${home.buttons.length} buttons` : problems.join(" | "))) {
    await page.screenshot({ path: path.join(shots, `home-${tag}-failed.png`) });
    await context.close();
    return { tag };
  }
  await page.waitForTimeout(3000);  // the greeting types itself
  const settled = await state(page);
  await page.screenshot({ path: path.join(shots, `home-${tag}.png`) });
  check(`${tag}: the back buffer is the screen's shape`, settled.width * h === settled.height * w ||
        Math.abs(settled.width / settled.height - w / h) < 0.01, `${settled.width}x${settled.height}`);

  // Tap the start button as a finger would.
  const start = settled.buttons.find((b) => b.name === "startButton");
  const at = await toPage(page, settled, start.x + start.w / 2, start.y + start.h / 2);
  await page.touchscreen.tap(at.x, at.y);
  const run = await waitFor(page, (s) => s.scene === RUN && s.drawn > 0, 60);
  check(`${tag}: a tap on start leads into a run`, !!run, run ? "" : JSON.stringify((await state(page))?.scene));
  let runFps = 0;
  if (run) {
    await page.waitForTimeout(6000);
    const s = await state(page);
    runFps = s.fps;
    await page.screenshot({ path: path.join(shots, `run-${tag}.png`) });
  }

  // The saves reach IndexedDB (flushed after each save).
  let files = [];
  const until = Date.now() + 20000;
  while (Date.now() < until) {
    files = (await savedFiles(page)).filter((k) => /\/save\/SaveData_.*\.dat$/.test(k));
    if (files.length) break;
    await page.waitForTimeout(250);
  }
  check(`${tag}: a save lands in IndexedDB`, files.length > 0, files.map((f) => path.basename(f)).join(", "));

  // Reload: the same saves are read back into the game's folder before it starts.
  await page.reload();
  const again = await waitFor(page, (s) => s.drawn > 5, 120);
  const back = again ? await page.evaluate(() => Module.FS.readdir("/save").filter((n) => n.startsWith("SaveData_"))) : [];
  check(`${tag}: the saves survive a reload`, files.every((f) => back.includes(path.basename(f))),
        back.join(", "));
  check(`${tag}: no page errors`, problems.length === 0, problems.slice(0, 3).join(" | "));
  await context.close();
  return { tag, startSeconds, homeFps: settled.fps, runFps };
}

async function main() {
  const a = args();
  fs.mkdirSync(a.shots, { recursive: true });
  const { url, child } = await serve(a.site);
  const browser = await chromium.launch({
    executablePath: a.chromium,
    headless: true,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--no-first-run", "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=no-user-gesture-required"],
  });
  const figures = [];
  try {
    for (const size of a.sizes.split(",")) figures.push(await runSize(browser, url, size, a.shots));
  } finally {
    await browser.close();
    child.kill();
  }
  let transferred = 0;
  for (const f of ["sectordrift.js", "sectordrift.wasm", "sectordrift.data", "index.html"]) {
    const gz = path.join(a.site, f + ".gz");
    if (fs.existsSync(gz)) transferred += fs.statSync(gz).size;
  }
  console.log("figures:");
  console.log(`  transferred (gzip): ${(transferred / 1048576).toFixed(2)} MiB`);
  for (const f of figures) {
    if (f.startSeconds === undefined) continue;
    console.log(`  ${f.tag}: ${f.startSeconds.toFixed(1)} s to the home screen, ` +
                `home ${f.homeFps.toFixed(1)} fps, run ${f.runFps.toFixed(1)} fps (software WebGL)`);
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); console.log("0 passed, 1 failed"); process.exit(1); });
