// Serves the built site on a free loopback port and drives it in Debian's headless
// Chromium; reads the game's screen back from the canvas.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = process.env.KR_SITE || path.join(here, "../../build-web/site");

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".data": "application/octet-stream",
                ".png": "image/png", ".webmanifest": "application/manifest+json" };

export async function serveSite() {
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, "http://localhost").pathname.replace(/\/$/, "/index.html");
    try {
      const body = await readFile(path.join(siteDir, path.normalize(name)));
      response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// More flags (a profile's) can be added.
export async function launchBrowser(moreFlags = []) {
  return puppeteer.launch({
    executablePath: process.env.KR_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--headless=new", "--window-size=1024,800",
           "--autoplay-policy=user-gesture-required", ...moreFlags],
  });
}

// A page with the game loaded; console errors and page errors are collected.
export async function openGame(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  const errors = [];
  page.on("console", (message) => {
    if (process.env.KR_VERBOSE) console.log("page:", message.type(), message.text());
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => {
    if (process.env.KR_VERBOSE) console.log("page error:", String(error));
    errors.push(String(error));
  });
  await page.goto(url);
  await gameStarted(page);
  return { page, errors };
}

// The program runs and has waited for a few retraces (the start-up report is up).
export async function gameStarted(page) {
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._kr_retraces() > 2);
}

export async function waitFrames(page, frames) {
  const start = await page.evaluate(() => Module._kr_retraces());
  await page.waitForFunction((until) => Module._kr_retraces() >= until, {}, start + frames);
}

// The 80 x 25 text screen read back from the canvas with the 8 x 16 font: each cell is
// the glyph whose pixels match its foreground pixels. Returns CP437 codes, row by row.
export async function readTextScreen(page) {
  return page.evaluate(() => {
    const canvas = Module.canvas;
    if (canvas.width !== 640 || canvas.height !== 400) return null;
    const pixels = Module.krReadPixels(0, 0, 640, 400);
    if (!pixels) return null;
    const font = HEAPU8.slice(Module._kr_font_8x16(), Module._kr_font_8x16() + 4096);
    const rows = [];
    for (let row = 0; row < 25; ++row) {
      const codes = [];
      for (let column = 0; column < 80; ++column) {
        const at = (x, y) => ((row * 16 + y) * 640 + column * 8 + x) * 4;
        const background = pixels.slice(at(0, 15), at(0, 15) + 3).join();
        const lines = [];
        for (let y = 0; y < 16; ++y) {
          let bits = 0;
          for (let x = 0; x < 8; ++x)
            if (pixels.slice(at(x, y), at(x, y) + 3).join() !== background) bits |= 0x80 >> x;
          lines.push(bits);
        }
        // A blank cell reads as a space, not as the blank glyph 0.
        let code = lines.every((bits) => bits === 0) ? 32 : -1;
        for (let c = 0; c < 256 && code < 0; ++c)
          if (lines.every((bits, y) => bits === font[c * 16 + y])) code = c;
        codes.push(code);
      }
      rows.push(codes);
    }
    return rows;
  });
}

// CP437 codes of a row as text, with the CP437 letters the game's texts use.
const high = { 0x84: "ä", 0x94: "ö", 0x86: "å", 0x8e: "Ä", 0x99: "Ö", 0x8f: "Å" };
export function rowText(codes) {
  return codes.map((c) => (c >= 32 && c < 127 ? String.fromCharCode(c) : high[c] || "?"))
    .join("").trimEnd();
}

// The 320 x 200 picture in graphics mode, as RGB triples.
export async function readPlane(page) {
  return page.evaluate(() => {
    const canvas = Module.canvas;
    if (canvas.width !== 320 || canvas.height !== 200) return null;
    const pixels = Module.krReadPixels(0, 0, 320, 200);
    return pixels && Array.from(pixels);
  });
}

// Some of the game's loops poll without waiting for the retrace, so this waits by the clock.
export const pause = (frames) => new Promise((resolve) => setTimeout(resolve, frames * 1000 / 70));

export async function press(page, key, frames = 4) {
  await page.keyboard.press(key);
  await pause(frames);
}

// A key typed on a layout that has it (ä is the key right of ö on a Finnish keyboard):
// the browser's own key event, which puppeteer's US layout cannot give.
export async function pressLayoutKey(page, key, code) {
  const session = await page.createCDPSession();
  for (const type of ["keyDown", "keyUp"])
    await session.send("Input.dispatchKeyEvent", { type, key, code, text: type === "keyDown" ? key : undefined });
  await session.detach();
  await pause(4);
}

// Waits until the picture stays the same for a while (a fade or zoom has ended). In play
// the mover's score pulses every 25 passes (357 ms): the quiet time is shorter.
export async function settle(page, quietMs = 250, timeoutMs = 15000) {
  const started = Date.now();
  let last = JSON.stringify(await readPlane(page));
  let since = Date.now();
  while (Date.now() - since < quietMs) {
    if (Date.now() - started > timeoutMs) throw new Error("the picture does not settle");
    await new Promise((resolve) => setTimeout(resolve, 50));
    const now = JSON.stringify(await readPlane(page));
    if (now !== last) [last, since] = [now, Date.now()];
  }
}

// Text drawn in the 8 x 8 font at (x, y) of a plane read by readPlane: each cell's most
// common colour is its background, the rest its glyph. Unknown glyphs read as "?".
export function readPlaneText(plane, font, x, y, length) {
  let text = "";
  for (let n = 0; n < length; ++n) {
    const colour = (dx, dy) => plane.slice(((y + dy) * 320 + x + 8 * n + dx) * 4,
                                           ((y + dy) * 320 + x + 8 * n + dx) * 4 + 3).join();
    const counts = new Map();
    for (let dy = 0; dy < 8; ++dy)
      for (let dx = 0; dx < 8; ++dx) counts.set(colour(dx, dy), (counts.get(colour(dx, dy)) || 0) + 1);
    const background = [...counts].sort((a, b) => b[1] - a[1])[0][0];
    const lines = [];
    for (let dy = 0; dy < 8; ++dy) {
      let bits = 0;
      for (let dx = 0; dx < 8; ++dx) if (colour(dx, dy) !== background) bits |= 0x80 >> dx;
      lines.push(bits);
    }
    let code = lines.every((bits) => bits === 0) ? 32 : -1;
    for (let c = 33; c < 256 && code < 0; ++c)
      if (lines.every((bits, dy) => bits === font[c * 8 + dy])) code = c;
    text += code < 0 ? "?" : rowText([code]) || " ";
  }
  return text;
}
