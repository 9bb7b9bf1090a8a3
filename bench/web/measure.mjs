// The browser build's figures: the site's transfer size compressed as a server sends it,
// the time from navigation to the start-up report on the canvas, and the CPU of Chromium's
// processes while the menu is still, in play and in the screen saver. A measurement, not
// a test: it prints a table. Run by scripts/web-bench.sh.
import { readdir, readFile } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { readFileSync, readdirSync } from "node:fs";
import { serveSite, launchBrowser, openGame, readTextScreen, rowText, siteDir, press, pause, settle }
  from "../../tests/web/harness.js";

const WindowSeconds = Number(process.env.KR_WINDOW || 20);
const SaverWaitSeconds = 46;  // 3000 idle passes at 70.086 Hz are 42.8 s
const ClockTicks = 100;

async function transferSizes() {
  const rows = [];
  for (const name of (await readdir(siteDir)).sort()) {
    const bytes = await readFile(path.join(siteDir, name));
    rows.push({ name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });
  }
  return rows;
}

// utime + stime of every process under the browser, by kind (renderer, audio, the rest).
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
  const totals = { renderer: 0, audio: 0, other: 0 };
  const visit = (pid, ticks) => {
    let kind = "other";
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (command.includes("--type=renderer")) kind = "renderer";
      else if (command.includes("audio.mojom")) kind = "audio";
    } catch { /* gone */ }
    totals[kind] += ticks;
    for (const child of children[pid] || []) visit(child.pid, child.ticks);
  };
  const own = readFileSync(`/proc/${rootPid}/stat`, "utf8");
  const ownFields = own.slice(own.lastIndexOf(")") + 2).split(" ");
  visit(rootPid, Number(ownFields[11]) + Number(ownFields[12]));
  return totals;
}

async function cpuOver(pid, drive) {
  const start = chromiumTicks(pid), started = Date.now();
  const until = started + WindowSeconds * 1000;
  if (drive) await drive(until);
  else await new Promise((resolve) => setTimeout(resolve, WindowSeconds * 1000));
  const end = chromiumTicks(pid), seconds = (Date.now() - started) / 1000;
  const percent = (kind) => ((end[kind] - start[kind]) / ClockTicks / seconds) * 100;
  return { renderer: percent("renderer"), audio: percent("audio"), other: percent("other") };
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
      const pixels = canvas.getContext("2d").getImageData(0, 17 * 16, 8, 16).data;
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

const { server, url } = await serveSite();
const browser = await launchBrowser();
const sizes = await transferSizes();
const startups = [];
for (let i = 0; i < 5; ++i) startups.push(await startupMs(browser, url));

const { page } = await openGame(browser, url);
const pid = browser.process().pid;
await page.keyboard.press("Space");
await pause(250);  // the menu's fade-in
const menu = await cpuOver(pid);
await press(page, "F1", 10);
await press(page, "F2", 10);
await settle(page);
// In play: a move every 0.3 s, as the native benchmark plays.
const play = await cpuOver(pid, async (until) => {
  const keys = ["ArrowRight", "Enter"];
  for (let i = 0; Date.now() < until; ++i) await press(page, keys[i % 2], 21);
});
await new Promise((resolve) => setTimeout(resolve, SaverWaitSeconds * 1000));
const saver = await cpuOver(pid);
await browser.close();
server.close();

const kb = (n) => (n / 1024).toFixed(1);
console.log("Site transfer size (gzip -9 per file, as a server compresses it):");
for (const row of sizes) console.log(`  ${row.name.padEnd(18)} ${kb(row.raw).padStart(8)} KB  ${kb(row.gzip).padStart(8)} KB`);
const total = sizes.reduce((sum, row) => sum + row.gzip, 0);
console.log(`  ${"total".padEnd(18)} ${kb(sizes.reduce((s, r) => s + r.raw, 0)).padStart(8)} KB  ${kb(total).padStart(8)} KB` +
            `  (${(total / 1024 / 1024).toFixed(2)} MB; target < 1.5 MB)`);
startups.sort((a, b) => a - b);
console.log(`Navigation to the start-up report on the canvas: median ${startups[2].toFixed(0)} ms` +
            ` (of 5: ${startups.map((t) => t.toFixed(0)).join(", ")}; target < 1000 ms)`);
console.log(`CPU of one core over ${WindowSeconds} s windows, %:`);
console.log("  state    renderer  audio  other(browser, GPU)");
for (const [name, cpu] of [["menu", menu], ["play", play], ["saver", saver]])
  console.log(`  ${name.padEnd(8)} ${cpu.renderer.toFixed(1).padStart(8)} ${cpu.audio.toFixed(1).padStart(6)} ${cpu.other.toFixed(1).padStart(8)}`);
