// What the page spends: only the rows that changed are copied to the canvas, no audio
// output runs while the music is off, a hidden tab runs only the music, and --serve sends
// the site compressed.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { readFile } from "node:fs/promises";
import { request } from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { gunzipSync } from "node:zlib";
import { serveSite, launchBrowser, openGame, gameStarted, waitFrames, press, pause, readPlane, settle,
         readTextScreen, rowText, siteDir }
  from "./harness.js";

let server, browser, page, errors, site;

before(async () => {
  site = await serveSite();
  server = site.server;
  browser = await launchBrowser();
  ({ page, errors } = await openGame(browser, site.url));
  // Every present: the rectangle it hands over, and whether it brings new colours.
  await page.evaluate(() => {
    window.krPuts = [];
    window.krColourPresents = 0;
    const present = Module.krPresent;
    Module.krPresent = (...picture) => {
      const [, , , , rows, , coloursChanged, , columns] = picture;
      window.krPuts.push({ rows, columns });
      if (coloursChanged && rows === 0) ++window.krColourPresents;
      return present(...picture);
    };
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Shows or hides the page as switching tabs does.
const setHidden = (hidden) => page.evaluate((hidden) => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

test("the menu's fade-in brings only colours, the still menu wakes the page at most once a frame, a letter typed copies only its cell", async () => {
  await page.keyboard.press("Space");
  await page.waitForFunction(() => Module.canvas.width === 320);
  await pause(250);  // the menu's fade-in
  assert.ok(await page.evaluate(() => window.krColourPresents) >= 10, "the fade's steps upload no rows");
  // The menu polls the keys each pass and waits for the retrace: one wake of the page a
  // frame, not a sleep for the poll besides.
  const wakes = () => page.evaluate(() => [Module._kr_browser_turns(), Module._kr_retraces()]);
  const [turns, retraces] = await wakes();
  await waitFrames(page, 70);
  const [turnsLater, retracesLater] = await wakes();
  assert.ok((turnsLater - turns) / (retracesLater - retraces) < 1.2,
            `${turnsLater - turns} wakes in ${retracesLater - retraces} frames`);
  await press(page, "F2", 10);
  await page.evaluate(() => { window.krPuts = []; });
  await press(page, "k", 10);
  const puts = await page.evaluate(() => window.krPuts);
  assert.ok(puts.length >= 1, "the letter is shown");
  assert.ok(puts.every(({ rows, columns }) => rows <= 16 && columns <= 16),
            `rectangles copied: ${JSON.stringify(puts)}`);
  await press(page, "Enter", 8);
});

test("a hidden tab stops the game's frames but not the music; shown, it goes on", async () => {
  await page.waitForFunction(() => Module.krAudio && Module.krAudio.framesPlayed > 0, { timeout: 5000 });
  await setHidden(true);
  await pause(10);
  const [retraces, frames] = await page.evaluate(() => [Module._kr_retraces(), Module.krAudio.framesPlayed]);
  await pause(70);
  const [retracesLater, framesLater] =
    await page.evaluate(() => [Module._kr_retraces(), Module.krAudio.framesPlayed]);
  assert.equal(retracesLater, retraces, "no frames while hidden");
  assert.ok(framesLater - frames > 22050, `music frames played while hidden: ${framesLater - frames}`);
  await setHidden(false);
  await waitFrames(page, 20);
});

test("the music is mixed in blocks that wake the page about ten times a second", async () => {
  await page.evaluate(() => {
    window.krBlocks = 0;
    const mix = Module._kr_mix_audio;
    Module._kr_mix_audio = (frames) => {
      ++window.krBlocks;
      return mix(frames);
    };
    window.krFramesBefore = Module.krAudio.framesPlayed;
  });
  await pause(140);
  const [blocks, frames] =
    await page.evaluate(() => [window.krBlocks, Module.krAudio.framesPlayed - window.krFramesBefore]);
  assert.ok(frames > 44100, `frames played: ${frames}`);
  assert.ok(blocks / (frames / 44100) < 16, `${blocks} blocks for ${frames} frames`);
  // The output's buffer is the music's, not an interactive sound's: its threads wake a
  // quarter as often.
  const buffered = await page.evaluate(() => Module.krAudio.context.baseLatency);
  assert.ok(buffered >= 0.09, `the output buffers ${buffered} s`);
});

// The menu is still: no change of the picture and no input for a while.
test("a still picture sleeps over several retraces, each still counted by the game; a key ends the sleep; the music plays on", async () => {
  await waitFrames(page, 20);
  const state = () => page.evaluate(() => ({
    turns: Module._kr_browser_turns(), retraces: Module._kr_retraces(), at: performance.now(),
    played: Module.krAudio.framesPlayed, gaps: Module.krAudio.gaps }));
  const from = await state();
  await pause(140);
  const to = await state();
  const retraces = to.retraces - from.retraces, turns = to.turns - from.turns;
  const byClock = ((to.at - from.at) / 1000) * 70.086;
  assert.ok(turns * 3 < retraces, `${turns} wakes in ${retraces} frames`);
  // The retraces slept over come back one by one: the game's count of passes (the saver's
  // idle time, the blinking) keeps the clock's.
  assert.ok(retraces > byClock * 0.9, `${retraces} passes in ${byClock.toFixed(0)} retraces' time`);
  assert.equal(to.gaps, from.gaps, "the music's queue ran dry");
  assert.ok(to.played - from.played > 44100, `music frames played: ${to.played - from.played}`);
  // A key in the middle of a long sleep: the game's answer (F2 clears the name field) is
  // shown before the sleep would have ended.
  const { until, shownAt } = await page.evaluate(async () => {
    const frame = 1000 / 70.086;
    const tick = () => new Promise((resolve) => setTimeout(resolve, 1));
    while (!(Module.krIdleUntil && Module.krIdleUntil - performance.now() > 6 * frame)) await tick();
    const until = Module.krIdleUntil, presents = window.krPuts.length;
    document.dispatchEvent(new KeyboardEvent("keydown", { code: "F2", key: "F2", bubbles: true }));
    while (window.krPuts.length === presents) await tick();
    return { until, shownAt: performance.now() };
  });
  assert.ok(shownAt < until, `shown ${(shownAt - until).toFixed(0)} ms after the sleep's end`);
  await press(page, "Enter", 8);
});

test("with the music off in kr2.cfg no audio output is ever made", async () => {
  await page.$eval("#music", (box) => { box.checked = false; });
  await Promise.all([page.waitForNavigation(), page.click("#save")]);
  await gameStarted(page);
  await page.evaluate(() => {
    window.krAudioContexts = 0;
    const Original = AudioContext;
    window.AudioContext = function (...args) {
      ++window.krAudioContexts;
      return new Original(...args);
    };
  });
  await page.keyboard.press("Space");
  await page.waitForFunction(() => Module.canvas.width === 320);
  await waitFrames(page, 70);
  await page.mouse.click(500, 400);
  await waitFrames(page, 10);
  assert.equal(await page.evaluate(() => window.krAudioContexts), 0);
  assert.equal(await page.evaluate(() => Module.krAudio), null);
  assert.deepEqual(errors, []);
});

test("in play the page wakes at most once a frame, short delays and all; Kone 3 thinks in its worker and its move is played", async () => {
  const { page: against, errors: againstErrors } = await openGame(browser, site.url);
  await against.keyboard.press("Space");
  await pause(250);
  for (const key of ["F8", "F8", "F8", "F1", "F2"]) await press(against, key, 10);
  await press(against, "Space", 6);  // the pointer out of the way of the cells
  await settle(against);  // the play screen has zoomed in
  // Each pass of play pulses the mover's score with a delay of a millisecond, which needs
  // no wake of its own before the pass's retrace wait; nor does the key poll after it,
  // which would cost the pass a frame (the pulse polls too, once in its 50 passes).
  const wakes = () => against.evaluate(() =>
    [Module._kr_browser_turns(), Module._kr_retraces(), Module._kr_poll_waits()]);
  const [turns, retraces, pollWaits] = await wakes();
  await waitFrames(against, 120);
  const [turnsLater, retracesLater, pollWaitsLater] = await wakes();
  assert.ok((turnsLater - turns) / (retracesLater - retraces) < 1.2,
            `${turnsLater - turns} wakes in ${retracesLater - retraces} frames`);
  assert.equal(pollWaitsLater - pollWaits, 0, "polls that waited for a retrace of their own");
  await against.evaluate(() => {
    const post = Worker.prototype.postMessage;
    window.krQuestions = 0;
    Worker.prototype.postMessage = function (...args) {
      ++window.krQuestions;
      return post.apply(this, args);
    };
    // The answer ends a sleep over several retraces, as input does.
    const wake = Module._kr_wake;
    window.krAnswerWakes = 0;
    Module._kr_wake = () => {
      ++window.krAnswerWakes;
      return wake();
    };
  });
  const board = await readPlane(against);
  await press(against, "Enter", 4);  // the person's cross; then the computer's turn
  await against.waitForFunction(() => window.krQuestions >= 1 && Module.krThinking.answer >= 0,
                                { timeout: 10000 });
  const cell = await against.evaluate(() => Module.krThinking.answer);
  assert.ok(await against.evaluate(() => window.krAnswerWakes) >= 1, "the answer woke the game");
  await waitFrames(against, 30);  // the frame's glide to the cell, then the mark
  await press(against, cell % 33 < 32 ? "ArrowRight" : "ArrowLeft", 6);  // the frame off it
  // The chosen cell of the 33 x 24 play area, whose left top is the game's cell 10, 5,
  // has the nought's 12 pixels (and the frame round it none inside).
  const [x0, y0] = [6 * (10 + (cell % 33)) + 2, 6 * (5 + Math.floor(cell / 33))];
  const now = await readPlane(against);
  let changed = 0;
  for (let dy = 0; dy < 5; ++dy)
    for (let dx = 0; dx < 5; ++dx) {
      const at = ((y0 + dy) * 320 + x0 + dx) * 4;
      if (board.slice(at, at + 3).join() !== now.slice(at, at + 3).join()) ++changed;
    }
  assert.equal(changed, 12, `cell ${cell}`);
  await against.close();
  assert.deepEqual(againstErrors, []);
});

// A page that presents with WebGL (drawn in software where there is no GPU) or with the
// 2D canvas, whichever the machine would choose.
async function openPresentedWith(kind) {
  const shown = await browser.newPage();
  await shown.setViewport({ width: 1024, height: 800 });
  await shown.evaluateOnNewDocument((kind) => {
    window.krSoftwareWebGl = kind === "webgl";
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (wanted, ...options) {
      return kind === "2d" && wanted.startsWith("webgl") ? null : getContext.call(this, wanted, ...options);
    };
  }, kind);
  await shown.goto(site.url);
  await gameStarted(shown);
  await shown.waitForFunction(() => Module.krPresenter !== null);
  assert.equal(await shown.evaluate((kind) => Module.canvas.getContext(kind) !== null, kind), true, kind);
  // A 2D canvas that goes to the screen without the page's frame (style, paint, commit).
  if (kind === "2d")
    assert.equal(await shown.evaluate(() => Module.canvas.getContext("2d").getContextAttributes().desynchronized),
                 true);
  return shown;
}

test("WebGL and the 2D canvas show the same pictures: the start-up report, the menu, a name typed", async () => {
  const pictures = {};
  for (const kind of ["webgl", "2d"]) {
    const shown = await openPresentedWith(kind);
    await waitFrames(shown, 10);
    const report = await readTextScreen(shown);
    assert.ok(report.map(rowText).includes("Kaikki OK. Paina mitä tahansa nappia aloittaaksesi pelin."), kind);
    const text = await shown.evaluate(() => Array.from(Module.krReadPixels(0, 0, 640, 400)));
    await shown.keyboard.press("Space");
    await shown.waitForFunction(() => Module.canvas.width === 320);
    await pause(250);  // the menu's fade-in
    const menu = await readPlane(shown);
    assert.ok(menu.filter((v, i) => i % 4 !== 3 && v > 0).length > 10000, `${kind}: the menu is lit`);
    // A name typed: small rectangles presented over the picture.
    await press(shown, "F2", 10);
    for (const key of ["k", "i", "W"]) await press(shown, key, 6);
    const typed = await readPlane(shown);
    await press(shown, "Enter", 8);
    assert.ok(typed.some((v, i) => v !== menu[i]), `${kind}: the name is shown`);
    pictures[kind] = { text, menu, typed };
    await shown.close();
  }
  assert.ok(pictures.webgl.text.every((v, i) => v === pictures["2d"].text[i]), "the start-up report");
  assert.ok(pictures.webgl.menu.every((v, i) => v === pictures["2d"].menu[i]), "the menu");
  assert.ok(pictures.webgl.typed.every((v, i) => v === pictures["2d"].typed[i]), "the name typed");
});

test("--serve sends each file gzip-compressed", async () => {
  const script = path.join(path.dirname(fileURLToPath(import.meta.url)), "../../scripts/serve-site.py");
  const serving = spawn("python3", [script, siteDir, "0"], { stdio: ["ignore", "pipe", "ignore"] });
  try {
    const port = await new Promise((resolve, reject) => {
      let said = "";
      serving.stdout.on("data", (chunk) => {
        said += String(chunk);
        const found = /localhost:(\d+)/.exec(said);
        if (found) resolve(Number(found[1]));
      });
      serving.on("exit", reject);
    });
    for (const name of ["kivirivi.wasm", "index.html"]) {
      const { headers, body } = await new Promise((resolve, reject) => {
        request({ host: "127.0.0.1", port, path: "/" + name, headers: { "Accept-Encoding": "gzip" } },
                (response) => {
                  const chunks = [];
                  response.on("data", (chunk) => chunks.push(chunk));
                  response.on("end", () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
                }).on("error", reject).end();
      });
      const original = await readFile(path.join(siteDir, name));
      assert.equal(headers["content-encoding"], "gzip", name);
      assert.ok(body.length < original.length * 0.6, `${name}: ${body.length} of ${original.length}`);
      assert.ok(gunzipSync(body).equals(original), name);
    }
  } finally {
    serving.kill();
  }
});
