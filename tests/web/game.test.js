// The whole game in headless Chromium, one page from the start-up report to the goodbye:
// each test goes on from where the one before it left the page.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openGame, readTextScreen, rowText, readPlane, waitFrames,
         press, pressLayoutKey, pause, settle } from "./harness.js";

let server, browser, page, errors;

before(async () => {
  const site = await serveSite();
  server = site.server;
  browser = await launchBrowser();
  ({ page, errors } = await openGame(browser, site.url));
});

after(async () => {
  await browser?.close();
  server?.close();
});

const pixel = (plane, x, y) => plane.slice((y * 320 + x) * 4, (y * 320 + x) * 4 + 3).join();

// The 5 x 5 inside of a board cell, as the game draws marks in it.
const cellOrigin = (col, row) => [6 * col + 2, 6 * row];
const crossPixels = [[0, 0], [1, 1], [2, 2], [3, 3], [4, 4], [4, 0], [3, 1], [1, 3], [0, 4]];
const noughtPixels = [[1, 0], [2, 0], [3, 0], [0, 1], [0, 2], [0, 3], [1, 4], [2, 4], [3, 4],
                      [4, 1], [4, 2], [4, 3]];

// The inside pixels of a cell that differ between two pictures, as "dx,dy" strings.
function changedInCell(before, now, col, row) {
  const [x0, y0] = cellOrigin(col, row);
  const changed = [];
  for (let dy = 0; dy < 5; ++dy)
    for (let dx = 0; dx < 5; ++dx)
      if (pixel(before, x0 + dx, y0 + dy) !== pixel(now, x0 + dx, y0 + dy)) changed.push(`${dx},${dy}`);
  return changed.sort();
}
const asSet = (pixels) => pixels.map(([dx, dy]) => `${dx},${dy}`).sort();

function brightness(plane) {
  let sum = 0;
  for (let i = 0; i < plane.length; i += 4) sum += plane[i] + plane[i + 1] + plane[i + 2];
  return sum;
}

test("the start-up report is on the canvas in the text screen's font, and no sound yet", async () => {
  // The whole screen, row by row, as the game writes the report for the default data.
  const found = (name) => `Etsitään ${name}...Löytyi`;
  const report = ["Kivirivipeli 2.0", "Linux-versio, alkuperäinen peli DOSille", "",
    "Luetaan asetukset...Tehty", found("hiiriajuria"),
    "Asetetaan hiiren asetukset...Tehty", "Luetaan mouse.crs...Tehty",
    ...["KIVI.PCX", "VESI.PCX", "PUU.PCX", "MARSSI.MOD", "POLKKA.MOD", "RAUHA.MOD", "TAISTO.MOD",
        "KUUTAMO.MOD"].map(found),
    "Asetetaan virtuaaliruudut...Tehty", "", "Kaikki OK. Paina mitä tahansa nappia aloittaaksesi pelin."];
  const rows = (await readTextScreen(page)).map(rowText);
  assert.deepEqual(rows, [...report, ...Array(25 - report.length).fill("")]);
  assert.equal(await page.evaluate(() => Module.krAudio), null, "no audio before a key");
  assert.deepEqual(errors, []);
});

// A still picture sleeps over up to eight retraces and counts them when it wakes, so either
// reading may lag by that many: over 20 s that is at most 0.4 a second.
test("the game keeps 70.086 retraces a second of page time", async () => {
  const rate = await page.evaluate(async () => {
    const start = [Module._kr_retraces(), performance.now()];
    await new Promise((resolve) => setTimeout(resolve, 20000));
    return (Module._kr_retraces() - start[0]) / ((performance.now() - start[1]) / 1000);
  });
  assert.ok(Math.abs(rate - 70.086) <= 0.5, `rate ${rate}`);
});

test("a key fades the menu in, and starts the music", async () => {
  await page.keyboard.press("Space");
  await page.waitForFunction(() => Module.canvas.width === 320);
  const early = brightness(await readPlane(page));
  await waitFrames(page, 200);
  const late = brightness(await readPlane(page));
  assert.ok(late > early * 1.5 && late > 320 * 200 * 60, `brightness ${early} -> ${late}`);
  await page.waitForFunction(() => Module.krAudio && Module.krAudio.peak > 0.05, { timeout: 5000 });
  assert.ok(await page.evaluate(() => Module.krAudio.framesPlayed) > 0);
});

test("Space, the arrows and PgDn are the game's: the page does not scroll", async () => {
  await page.evaluate(() => {
    const filler = document.createElement("div");
    filler.id = "filler";
    filler.style.height = "3000px";
    document.body.appendChild(filler);
    window.scrollTo(0, 0);
  });
  await page.focus("#screen");  // which may scroll the picture into view
  const focused = await page.evaluate(() => window.scrollY);
  for (const key of ["Space", "ArrowDown", "PageDown"]) await press(page, key, 3);
  assert.equal(await page.evaluate(() => window.scrollY), focused);
  await page.evaluate(() => document.getElementById("filler").remove());
});

test("a still menu is not presented again; a change is", async () => {
  const presentsOver = (ms) => page.evaluate(async (ms) => {
    const present = Module.krPresent;
    let count = 0;
    Module.krPresent = (...picture) => {
      ++count;
      return present(...picture);
    };
    await new Promise((resolve) => setTimeout(resolve, ms));
    Module.krPresent = present;
    return count;
  }, ms);
  assert.equal(await presentsOver(1000), 0);
  const [changed] = await Promise.all([presentsOver(500), press(page, "F6", 3)]);  // the grid colour
  assert.ok(changed >= 1);
});

test("typing ä in the name field shows the CP437 ä", async () => {
  await press(page, "F2");
  await pressLayoutKey(page, "ä", "Quote");
  await press(page, "Enter", 8);
  const plane = await readPlane(page);
  const font = await page.evaluate(() => Array.from(HEAPU8.slice(Module._kr_font_8x8() + 0x84 * 8,
                                                                   Module._kr_font_8x8() + 0x85 * 8)));
  // The field's first glyph at (135, 86): lit exactly where the font's ä is.
  const unlit = [];
  for (let y = 0; y < 8; ++y)
    for (let x = 0; x < 8; ++x) if (!(font[y] & (0x80 >> x))) unlit.push(pixel(plane, 135 + x, 86 + y));
  const background = unlit[0];
  assert.ok(unlit.every((p) => p === background), "the unlit pixels are the field's own");
  for (let y = 0; y < 8; ++y)
    for (let x = 0; x < 8; ++x)
      if (font[y] & (0x80 >> x)) assert.notEqual(pixel(plane, 135 + x, 86 + y), background, `${x},${y}`);
});

test("in the menu a click leaves the pointer to the page: the menu has no use for it", async () => {
  await page.mouse.click(500, 400);
  await pause(10);
  assert.equal(await page.evaluate(() => document.pointerLockElement), null);
});

test("F1, F2 start a practice game; Enter and arrows place marks in the right cells; a five scores", async () => {
  await press(page, "F1", 10);
  await press(page, "F2", 10);
  await press(page, "Space", 6);  // the pointer out of the way of the cells
  await settle(page);  // the play screen has zoomed in
  const board = await readPlane(page);
  // The click that takes the mouse back is not the game's; the next one, a quick click,
  // puts the first cross in the framed cell.
  await page.evaluate(() => document.exitPointerLock());
  await pause(5);
  await page.mouse.click(500, 400);
  await page.waitForFunction(() => document.pointerLockElement === Module.canvas);
  await pause(10);
  assert.deepEqual(changedInCell(board, await readPlane(page), 26, 16), [], "no mark from the lock's click");
  await page.mouse.click(500, 400);
  // Crosses along row 16 from column 26, noughts below them.
  const moves = [[], ["ArrowDown", "Enter"]];
  for (let col = 27; col <= 30; ++col) moves.push(["ArrowUp", "ArrowRight", "Enter"], ["ArrowDown", "Enter"]);
  moves.pop();  // the last nought: the fifth cross ends the game
  for (const [index, keys] of moves.entries()) {
    for (const key of keys) await press(page, key, 3);
    if (index === 1) {
      await press(page, "ArrowRight", 6);  // the frame off the marked cells
      const now = await readPlane(page);
      assert.deepEqual(changedInCell(board, now, 26, 16), asSet(crossPixels), "cross at 26,16");
      assert.deepEqual(changedInCell(board, now, 26, 17), asSet(noughtPixels), "nought at 26,17");
      assert.deepEqual(changedInCell(board, now, 27, 16), []);
      await press(page, "ArrowLeft", 3);
    }
  }
  await pause(20);
  const scored = await readPlane(page);
  for (let col = 26; col <= 30; ++col)
    assert.ok(changedInCell(board, scored, col, 16).length >= 20, `cell ${col},16 spent`);
  assert.deepEqual(changedInCell(board, scored, 26, 17), asSet(noughtPixels), "the noughts stay");
});

test("in play motion moves the pointer by the same game pixels as in the window", async () => {
  // The practice game has ended and waits for a key, reading the mouse; the pointer is the game's.
  assert.equal(await page.evaluate(() => document.pointerLockElement === Module.canvas), true);
  const box = await page.evaluate(() => [Module.canvas.clientWidth, Module.canvas.clientHeight]);
  const start = await page.evaluate(() => [Module._kr_mouse_x(), Module._kr_mouse_y()]);
  await page.mouse.move(600, 450);
  await waitFrames(page, 2);
  const end = await page.evaluate(() => [Module._kr_mouse_x(), Module._kr_mouse_y()]);
  assert.deepEqual([end[0] - start[0], end[1] - start[1]],
                   [Math.trunc(100 * 320 / box[0]), Math.trunc(50 * 200 / box[1])]);
});

test("F7 in the menu shows the goodbye with a link to play again", async () => {
  // The end of the practice game waits for a key; then the menu comes back.
  await page.keyboard.press("Enter");
  await pause(250);
  await page.keyboard.press("F7");
  await page.waitForFunction(() => Module.krExitCode !== undefined, { timeout: 10000 });
  const rows = (await readTextScreen(page)).map(rowText);
  assert.equal(rows[0], "Kiitos pelaamisesta!");
  assert.equal(await page.$eval("#ended", (e) => !e.hidden && e.querySelector("a") !== null), true);
  assert.equal(await page.evaluate(() => Module.krExitCode), 0);
  assert.deepEqual(errors, []);
});
