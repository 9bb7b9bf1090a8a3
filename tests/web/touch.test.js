// A phone and a tablet, touch only: from the start-up report through a name typed on the
// device's keyboard and a practice game against the computer to a five, every mark placed
// by a tap where it lands, every key from the key strip.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, gameStarted, waitFrames, pause, settle, readPlane,
         readPlaneText } from "./harness.js";

let server, browser, url;

before(async () => {
  ({ server, url } = await serveSite());
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// The play area and the 5 x 5 inside of a cell, as the game draws marks in it.
const cols = [10, 42], rows = [5, 28];
const cross = ["0,0", "1,1", "2,2", "3,3", "4,4", "4,0", "3,1", "1,3", "0,4"].sort().join(" ");
const nought = ["1,0", "2,0", "3,0", "0,1", "0,2", "0,3", "1,4", "2,4", "3,4", "4,1", "4,2", "4,3"]
  .sort().join(" ");

// Each cell of the play area against the empty board: "." empty, "X", "O", "S" spent in a
// five, "?" anything else. Computed in the page, from the canvas.
async function readBoard(page) {
  return page.evaluate((cols, rows, cross, nought) => {
    const now = Module.krReadPixels(0, 0, 320, 200);
    const empty = window.krEmptyBoard;
    const board = {};
    for (let col = cols[0]; col <= cols[1]; ++col)
      for (let row = rows[0]; row <= rows[1]; ++row) {
        const changed = [];
        for (let dy = 0; dy < 5; ++dy)
          for (let dx = 0; dx < 5; ++dx) {
            const at = ((6 * row + dy) * 320 + 6 * col + 2 + dx) * 4;
            if (now[at] !== empty[at] || now[at + 1] !== empty[at + 1] || now[at + 2] !== empty[at + 2])
              changed.push(`${dx},${dy}`);
          }
        const pixels = changed.sort().join(" ");
        board[`${col},${row}`] = changed.length === 0 ? "." : pixels === cross ? "X" : pixels === nought ? "O"
          : changed.length >= 20 ? "S" : "?";
      }
    return board;
  }, cols, rows, cross, nought);
}

const count = (board, mark) => Object.values(board).filter((m) => m === mark).length;

// A plain greedy player for the crosses that builds on its best open line and never blocks,
// so that the game comes to a five soon, whoever makes it.
function chooseMove(board) {
  const attack = [0, 1, 12, 150, 1e6], defend = [0, 0, 0, 0, 0];
  let best = null, bestScore = -1;
  for (let col = cols[0]; col <= cols[1]; ++col)
    for (let row = rows[0]; row <= rows[1]; ++row) {
      if (board[`${col},${row}`] !== ".") continue;
      let score = -(Math.abs(col - 26) + Math.abs(row - 16)) / 100;
      for (const [dc, dr] of [[1, 0], [0, 1], [1, 1], [1, -1]])
        for (let back = 0; back < 5; ++back) {
          const line = [];
          for (let i = 0; i < 5; ++i) line.push(board[`${col + (i - back) * dc},${row + (i - back) * dr}`]);
          if (line.some((m) => m === undefined || m === "S" || m === "?")) continue;
          const own = line.filter((m) => m === "X").length, theirs = line.filter((m) => m === "O").length;
          if (theirs === 0) score += attack[own];
          if (own === 0) score += defend[theirs];
        }
      if (score > bestScore) [best, bestScore] = [[col, row], score];
    }
  return best;
}

async function tapStrip(page, label) {
  const key = await page.evaluateHandle((label) =>
    [...document.querySelectorAll("#key-strip button")].find((b) => b.textContent === label), label);
  await key.tap();
  await pause(6);
}

// The centre of a game pixel on the page.
async function pagePoint(page, x, y) {
  const box = await page.$eval("#screen", (c) => {
    const r = c.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  return [box[0] + (x + 0.5) * box[2] / 320, box[1] + (y + 0.5) * box[3] / 200];
}

for (const [width, height] of [[375, 667], [768, 1024]]) {
  test(`touch at ${width} x ${height}: the prompt, a typed name, the computer, taps to a five`, async () => {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
    await page.setViewport({ width, height, hasTouch: true, isMobile: true });
    await page.goto(url);
    await gameStarted(page);

    // The picture as wide as the screen at 4:3, the key strip under it, nothing wider than
    // the screen, the panel folded.
    const layout = await page.evaluate(() => {
      const strip = document.getElementById("key-strip").getBoundingClientRect();
      const canvas = Module.canvas.getBoundingClientRect();
      return { canvas: [canvas.width, canvas.height, canvas.bottom], strip: [strip.top, strip.bottom],
               scroll: document.documentElement.scrollWidth, open: document.getElementById("settings-fold").open };
    });
    assert.deepEqual(layout.canvas.slice(0, 2), [width, width * 3 / 4]);
    assert.ok(layout.strip[0] >= layout.canvas[2] && layout.strip[1] <= height, JSON.stringify(layout));
    assert.equal(layout.scroll, width);
    assert.equal(layout.open, false);

    // A tap on the start-up report is the key it asks for.
    const [cx, cy] = await pagePoint(page, 160, 100);
    await page.touchscreen.tap(cx, cy);
    await page.waitForFunction(() => Module.canvas.width === 320);
    await waitFrames(page, 150);  // the menu has faded in

    // F2 brings the device's keyboard up; its text and its Enter end in the name field.
    await tapStrip(page, "F2");
    assert.equal(await page.evaluate(() => document.activeElement.id), "typing");
    await page.keyboard.sendCharacter("Ainx");  // as a keyboard's text input gives it
    await pause(4);
    await page.keyboard.press("Backspace");
    await page.keyboard.sendCharacter("o");
    await pause(4);
    await page.keyboard.press("Enter");
    await pause(6);
    assert.notEqual(await page.evaluate(() => document.activeElement.id), "typing", "the keyboard went away");
    assert.equal(readPlaneText(await readPlane(page), await font8x8(page), 135, 86, 5), "Aino ");

    // F8: the computer for player 2; F1 F2: a practice game; Space hides the pointer.
    await tapStrip(page, "F8");
    await tapStrip(page, "F1");
    await tapStrip(page, "F2");
    await page.waitForFunction(() => Module._kr_mouse_in_use());
    await settle(page);  // the play screen has zoomed in
    await tapStrip(page, "Space");
    await settle(page);
    assert.notEqual(await page.evaluate(() => document.activeElement.id), "typing");
    await page.evaluate(() => {
      window.krEmptyBoard = Module.krReadPixels(0, 0, 320, 200);
    });

    let board = await readBoard(page);
    for (let move = 0; count(board, "S") === 0; ++move) {
      assert.ok(move < 40, "a five within 40 moves");
      const [col, row] = chooseMove(board);
      const noughts = count(board, "O");
      await page.touchscreen.tap(...await pagePoint(page, 6 * col + 4, 6 * row + 2));
      // The cross lands in the tapped cell, then the computer answers, or a five ends the
      // game (and the wait for a key that follows draws the pointer over the board).
      const started = Date.now();
      for (;;) {
        board = await readBoard(page);
        if (count(board, "S") > 0) break;
        const mine = board[`${col},${row}`];
        assert.ok(mine === "." || mine === "X", `cell ${col},${row} is ${mine}`);
        if (mine === "X" && count(board, "O") > noughts) break;
        assert.ok(Date.now() - started < 15000, `no answer to the cross at ${col},${row}`);
        await pause(5);
      }
      if (count(board, "S") === 0) assert.equal(count(board, "?"), 0, "every cell a mark or empty");
    }
    assert.ok(count(board, "S") >= 5, `a five: ${count(board, "S")} spent cells`);
    // The game ended with the five and waits for a key: Enter from the strip.
    await tapStrip(page, "Enter");
    await page.waitForFunction(() => !Module._kr_mouse_in_use(), { timeout: 10000 });
    assert.deepEqual(errors, []);
    await page.close();
  });
}

async function font8x8(page) {
  return page.evaluate(() => Array.from(HEAPU8.slice(Module._kr_font_8x8(), Module._kr_font_8x8() + 2048)));
}
