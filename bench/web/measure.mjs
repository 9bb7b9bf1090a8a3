// The browser build's figures: the site's transfer size as scripts/serve-site.py (--serve)
// sends it, compressed, the time from navigation to the start-up report on the canvas, and
// the CPU of Chromium's processes while the menu is still, in play, in play against the
// computer at strength 3 (with the game's pace and the longest stall of the page's thread),
// in the screen saver, and of bare pages without the game (floor_pages.mjs): the floor. A
// measurement, not a test: it prints a table. Run by scripts/web-bench.sh.
import { readdir, readFile } from "node:fs/promises";
import { spawn } from "node:child_process";
import { request } from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { readFileSync, readdirSync } from "node:fs";
import { floorPages, openFloorPage } from "./floor_pages.mjs";
import { serveSite, launchBrowser, openGame, readTextScreen, rowText, siteDir, press, pause, settle }
  from "../../tests/web/harness.js";

const WindowSeconds = Number(process.env.KR_WINDOW || 20);
// The native game's window in scripts/bench.sh is 960 x 720: the page shows the picture at
// the same size, since the browser's share of drawing it grows with the size shown.
const ShownWidth = 960, ShownHeight = 720;
const SaverWaitSeconds = 46;  // 3000 idle passes at 70.086 Hz are 42.8 s
const ClockTicks = 100;

// Each file fetched from the --serve server as a browser asks for it: bytes on the wire.
async function transferSizes() {
  const script = path.join(path.dirname(fileURLToPath(import.meta.url)), "../../scripts/serve-site.py");
  const serving = spawn("python3", [script, siteDir, "0"], { stdio: ["ignore", "pipe", "ignore"] });
  const port = await new Promise((resolve) =>
    serving.stdout.once("data", (line) => resolve(Number(/localhost:(\d+)/.exec(String(line))[1]))));
  const sent = (name) => new Promise((resolve, reject) => {
    request({ host: "127.0.0.1", port, path: "/" + name, headers: { "Accept-Encoding": "gzip, deflate, br" } },
            (response) => {
              let bytes = 0;
              response.on("data", (chunk) => { bytes += chunk.length; });
              response.on("end", () => resolve(bytes));
            }).on("error", reject).end();
  });
  const rows = [];
  const names = (await readdir(siteDir, { recursive: true, withFileTypes: true }))
    .filter((entry) => entry.isFile())
    .map((entry) => path.relative(siteDir, path.join(entry.path, entry.name))).sort();
  for (const name of names) {
    const bytes = await readFile(path.join(siteDir, name));
    rows.push({ name, raw: bytes.length, gzip: await sent(name) });
  }
  serving.kill();
  return rows;
}

// utime + stime of every process under the browser, by process: its kind (renderer, audio,
// the rest) and its ticks.
function chromiumTicks(rootPid) {
  const children = {};
  for (const entry of readdirSync("/proc").filter((e) => /^\d+$/.test(e))) {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const ppid = Number(fields[1]);
      (children[ppid] ||= []).push({ pid: Number(entry), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch { /* gone meanwhile */ }
  }
  const processes = new Map();
  const visit = (pid, ticks) => {
    let kind = "other";
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (command.includes("--type=renderer")) kind = "renderer";
      else if (command.includes("audio.mojom")) kind = "audio";
    } catch { /* gone */ }
    processes.set(pid, { kind, ticks });
    for (const child of children[pid] || []) visit(child.pid, child.ticks);
  };
  const own = readFileSync(`/proc/${rootPid}/stat`, "utf8");
  const ownFields = own.slice(own.lastIndexOf(")") + 2).split(" ");
  visit(rootPid, Number(ownFields[11]) + Number(ownFields[12]));
  return processes;
}

// A process that starts within the window counts for what it spent in it; one that ends
// within it (a closed page's renderer) is left out.
async function cpuOver(pid, drive) {
  const start = chromiumTicks(pid), started = Date.now();
  const until = started + WindowSeconds * 1000;
  if (drive) await drive(until);
  else await new Promise((resolve) => setTimeout(resolve, WindowSeconds * 1000));
  const end = chromiumTicks(pid), seconds = (Date.now() - started) / 1000;
  const spent = { renderer: 0, audio: 0, other: 0 };
  for (const [id, { kind, ticks }] of end) spent[kind] += ticks - (start.get(id)?.ticks ?? 0);
  const percent = (kind) => (spent[kind] / ClockTicks / seconds) * 100;
  return { renderer: percent("renderer"), audio: percent("audio"), other: percent("other") };
}

// A page of the game with its picture shown at the native window's size.
async function openShownAsNative(browser, url) {
  const opened = await openGame(browser, url);
  await opened.page.setViewport({ width: 1280, height: 800 });
  await opened.page.addStyleTag({ content: `#screen-box { width: ${ShownWidth}px; }` });
  const shown = await opened.page.evaluate(() => [Module.canvas.clientWidth, Module.canvas.clientHeight]);
  if (shown[0] !== ShownWidth || shown[1] !== ShownHeight) throw new Error(`picture shown at ${shown}`);
  return opened;
}

async function startupMs(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  // The report is complete on the canvas when its last line's first glyph, the K of
  // "Kaikki OK", is there (row 17 of the text screen).
  await page.evaluateOnNewDocument(() => {
    const reportShown = () => {
      const canvas = window.Module && Module.calledRun && Module.canvas;
      if (!canvas || canvas.width !== 640) return false;
      const pixels = Module.krReadPixels(0, 17 * 16, 8, 16);
      if (!pixels) return false;
      const font = Module._kr_font_8x16() + 0x4b * 16;
      for (let y = 0; y < 16; ++y)
        for (let x = 0; x < 8; ++x)
          if ((pixels[(y * 8 + x) * 4] > 0) !== ((HEAPU8[font + y] & (0x80 >> x)) !== 0)) return false;
      return true;
    };
    const poll = () => {
      if (reportShown()) window.krReportAt = performance.now();
      else setTimeout(poll, 1);
    };
    poll();
  });
  await page.goto(url);
  await page.waitForFunction(() => window.krReportAt !== undefined);
  const at = await page.evaluate(() => window.krReportAt);
  const rows = (await readTextScreen(page)).map(rowText);
  if (!rows.includes("Kaikki OK. Paina mitä tahansa nappia aloittaaksesi pelin."))
    throw new Error("no start-up report on the canvas:\n" + rows.join("\n"));
  await page.close();
  return at;
}

// The game's own rows: the still menu, play, the saver and play against Kone 3.
async function gameRows() {
  const { page } = await openShownAsNative(browser, url);
  await page.keyboard.press("Space");
  await pause(250);  // the menu's fade-in
  const menu = await cpuOver(pid);
  await press(page, "F1", 10);
  await press(page, "F2", 10);
  await settle(page);
  // In play: a move every 0.3 s, as the native benchmark plays.
  const playMoves = async (until) => {
    const keys = ["ArrowRight", "Enter"];
    for (let i = 0; Date.now() < until; ++i) await press(page, keys[i % 2], 21);
  };
  const play = await cpuOver(pid, playMoves);

  await new Promise((resolve) => setTimeout(resolve, SaverWaitSeconds * 1000));
  const saver = await cpuOver(pid);
  await page.close();

  // Against the computer at strength 3 (F8 three times), from a fresh page: the pace of the
  // game's retraces and the page's tasks that kept its thread over 50 ms.
  const { page: against } = await openShownAsNative(browser, url);
  await against.keyboard.press("Space");
  await pause(250);
  for (const key of ["F8", "F8", "F8", "F1", "F2"]) await press(against, key, 10);
  await settle(against);
  await against.evaluate(() => {
    window.krLongTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.krLongTasks.push(entry.duration);
    }).observe({ entryTypes: ["longtask"] });
    // (An older build, measured for comparison, has no count of late wakes.)
    window.krLateWakes = () => (Module._kr_late_wakes ? Module._kr_late_wakes() : NaN);
    window.krPaceStart = [Module._kr_retraces(), performance.now(), krLateWakes()];
  });
  const kone3 = await cpuOver(pid, async (until) => {
    const keys = ["ArrowRight", "Enter"];
    for (let i = 0; Date.now() < until; ++i) await press(against, keys[i % 2], 21);
  });
  const pace = await against.evaluate(() => ({
    rate: (Module._kr_retraces() - krPaceStart[0]) / ((performance.now() - krPaceStart[1]) / 1000),
    lateWakes: krLateWakes() - krPaceStart[2],
    longTasks: krLongTasks.length,
    longest: Math.max(0, ...krLongTasks),
  }));

  await against.close();
  return [["menu", menu], ["play", play], ["kone 3", kone3,
           `${pace.rate.toFixed(3)} passes/s, ${pace.lateWakes} wakes over a frame late, ` +
           `${pace.longTasks} tasks over 50 ms (longest ${pace.longest.toFixed(0)} ms)`],
          ["saver", saver]];
}

// KR_ONLY=floor measures the floor's rows alone, KR_ONLY=game the game's alone.
const only = process.env.KR_ONLY || "";
const { server, url } = await serveSite();
const browser = await launchBrowser();
const pid = browser.process().pid;
const sizes = only === "floor" ? [] : await transferSizes();
const startups = [];
const rows = [];
if (only !== "floor") {
  for (let i = 0; i < 5; ++i) startups.push(await startupMs(browser, url));
  rows.push(...(await gameRows()));
}
if (only !== "game") {
  for (const row of floorPages) {
    const page = await openFloorPage(browser, row);
    await pause(1000);  // the audio output or the canvas set up
    const presents = () => page.evaluate(() => [window.krFloorPresents, performance.now()]);
    const before = await presents();
    const cpu = await cpuOver(pid);
    const after = await presents();
    const rate = ((after[0] - before[0]) * 1000) / (after[1] - before[1]);
    rows.push([row.name, cpu, before[0] == null ? "" : `${rate.toFixed(1)} presents/s`]);
    await page.close();
  }
}
await browser.close();
server.close();

const kb = (n) => (n / 1024).toFixed(1);
if (sizes.length > 0) {
  console.log("Site transfer size (as --serve sends it, gzip -9 per file):");
  for (const row of sizes) console.log(`  ${row.name.padEnd(18)} ${kb(row.raw).padStart(8)} KB  ${kb(row.gzip).padStart(8)} KB`);
  const total = sizes.reduce((sum, row) => sum + row.gzip, 0);
  console.log(`  ${"total".padEnd(18)} ${kb(sizes.reduce((s, r) => s + r.raw, 0)).padStart(8)} KB  ${kb(total).padStart(8)} KB` +
              `  (${(total / 1024 / 1024).toFixed(2)} MB; target < 1.5 MB)`);
  startups.sort((a, b) => a - b);
  console.log(`Navigation to the start-up report on the canvas: median ${startups[2].toFixed(0)} ms` +
              ` (of 5: ${startups.map((t) => t.toFixed(0)).join(", ")}; target < 1000 ms)`);
}
console.log(`CPU of one core over ${WindowSeconds} s windows, %, the picture shown at ${ShownWidth} x ${ShownHeight} CSS px as the native window:`);
console.log("  state                      renderer  audio  other(browser, GPU)");
for (const [name, cpu, note = ""] of rows)
  console.log(`  ${name.padEnd(26)} ${cpu.renderer.toFixed(1).padStart(8)} ${cpu.audio.toFixed(1).padStart(6)} ${cpu.other.toFixed(1).padStart(8)}  ${note}`);
