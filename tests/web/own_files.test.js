// Own files as the game reads them: refused with the reason when the game could not use
// them, read from the store only when the game opens them, removable one by one, and a
// store that is missing or full said so in the page rather than failing silently.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { serveSite, launchBrowser, openGame, gameStarted, siteDir, press, pause, settle, readPlane }
  from "./harness.js";

let server, browser, page, errors, url;

before(async () => {
  ({ server, url } = await serveSite());
  browser = await launchBrowser();
  ({ page, errors } = await openGame(browser, url));
});

after(async () => {
  await browser?.close();
  server?.close();
});

const defaultFile = async (name) =>
  Array.from(await readFile(path.join(siteDir, "../../build/data", name)));

// A PCX picture of width x height pixels of one colour, 8 bits in one plane, colour table.
function picture(width, height) {
  const header = new Array(128).fill(0);
  const word = (at, value) => { header[at] = value & 0xff; header[at + 1] = value >> 8; };
  [header[0], header[1], header[2], header[3], header[65]] = [10, 5, 1, 8, 1];
  word(8, width - 1);
  word(10, height - 1);
  word(66, width);
  const rows = [];
  for (let y = 0; y < height; ++y)
    for (let left = width; left > 0; left -= Math.min(63, left)) rows.push(0xc0 | Math.min(63, left), 7);
  return [...header, ...rows, 12, ...new Array(768).fill(40)];
}

// Drops files on the page as a person would; { name, bytes } or { name, size } of zeros.
// Returns what the panel says.
async function drop(target, files) {
  await target.evaluate((files) => {
    document.getElementById("message").textContent = "";
    const transfer = new DataTransfer();
    for (const file of files)
      transfer.items.add(new File([file.size ? new Uint8Array(file.size) : new Uint8Array(file.bytes)], file.name));
    document.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files);
  await target.waitForFunction(() => document.getElementById("message").textContent !== "");
  return target.$eval("#message", (e) => e.textContent);
}

const stored = (target) => target.evaluate(() => krStore.names());
const listed = (target) => target.$$eval("#own-files li", (items) => items.map((i) => i.firstChild.textContent.trim()));
const pictureChoices = () =>
  page.$$eval("#pictures select:first-of-type option", (options) => options.map((o) => o.value));

test("files the game could not use are refused with the reason, and nothing is kept", async () => {
  const module = await defaultFile("RAUHA.MOD");
  const cases = [
    [{ name: "ISO.PCX", size: (1 << 20) + 1 }, /ISO\.PCX: too large, the game takes at most 1 MiB/],
    [{ name: "ISO.MOD", size: (16 << 20) + 1 }, /ISO\.MOD: too large, the game takes at most 16 MiB/],
    [{ name: "PIENI.PCX", bytes: picture(64, 40) }, /PIENI\.PCX: not a 320 x 200, 256-colour PCX picture/],
    [{ name: "KAKSI\nRIVIÄ.MOD", bytes: module }, /KAKSI\?RIVIÄ\.MOD: a name the game cannot list/],
    [{ name: "€URO.MOD", bytes: module }, /€URO\.MOD: a name the game cannot list/],
    [{ name: "RIKKI.MOD", bytes: picture(320, 200) }, /RIKKI\.MOD: not a module the game can play/],
  ];
  for (const [file, reason] of cases) assert.match(await drop(page, [file]), reason);
  assert.deepEqual(await stored(page), []);
  assert.deepEqual(await listed(page), []);
  assert.deepEqual(await page.evaluate(() => FS.readdir("/data").filter((n) => /ISO|PIENI|RIVI|URO|RIKKI/.test(n))), []);
});

test("a 320 x 200 picture is added, listed with its remove button, and a choice", async () => {
  assert.equal(await drop(page, [{ name: "OMA.PCX", bytes: picture(320, 200) },
                                 { name: "TOINEN.PCX", bytes: await defaultFile("PUU.PCX") }]),
               "OMA.PCX added; TOINEN.PCX added");
  assert.deepEqual(await listed(page), ["OMA.PCX", "TOINEN.PCX"]);
  assert.ok((await pictureChoices()).includes("OMA.PCX"));
  assert.match(await page.$eval("#palette-note", (e) => e.textContent), /colours/);
});

test("at the start only kr2.cfg is read from the store; a picture is read when the game opens it", async () => {
  await page.select("#pictures select:first-of-type", "TOINEN.PCX");
  await Promise.all([page.waitForNavigation(), page.click("#save")]);
  await gameStarted(page);
  // Counted from the next start on: every name the page asks the store for.
  await page.evaluateOnNewDocument(() => {
    window.krAskedFor = [];
    const get = IDBObjectStore.prototype.get;
    IDBObjectStore.prototype.get = function (key) {
      window.krAskedFor.push(key);
      return get.call(this, key);
    };
  });
  await page.reload();
  await gameStarted(page);
  assert.deepEqual(await page.evaluate(() => window.krAskedFor), ["kr2.cfg"]);
  // Both are listed and can be chosen; neither is in memory yet.
  assert.deepEqual(await listed(page), ["OMA.PCX", "TOINEN.PCX"]);
  assert.ok((await pictureChoices()).includes("OMA.PCX"));
  assert.deepEqual(await page.evaluate(() => ["OMA.PCX", "TOINEN.PCX"].map((n) => FS.stat("/data/" + n).size)),
                   [0, 0]);
  // The game opens its background as play begins: then it is read, and shown.
  await page.keyboard.press("Space");
  await pause(250);
  for (const key of ["F1", "F2"]) await press(page, key, 10);
  await settle(page);
  assert.deepEqual(await page.evaluate(() => window.krAskedFor), ["kr2.cfg", "TOINEN.PCX"]);
  assert.deepEqual(await page.evaluate(() => Array.from(FS.readFile("/data/TOINEN.PCX"))),
                   await defaultFile("PUU.PCX"));
  assert.equal(await page.evaluate(() => Module.krExitCode), undefined, "the game plays on");
  const plane = await readPlane(page);
  assert.ok(plane.filter((v, i) => i % 4 !== 3 && v > 0).length > 10000, "the play screen is drawn");
  assert.deepEqual(errors, []);
});

test("one file is removed; one the saved settings name stays, with a message", async () => {
  const removeButton = (name) => page.$(`#own-files button[aria-label="Remove ${name}"]`);
  await (await removeButton("TOINEN.PCX")).click();
  await page.waitForFunction(() => /in the saved settings/.test(document.getElementById("message").textContent));
  await (await removeButton("OMA.PCX")).click();
  await page.waitForFunction(() => /OMA\.PCX removed/.test(document.getElementById("message").textContent));
  assert.deepEqual(await listed(page), ["TOINEN.PCX"]);
  assert.deepEqual((await stored(page)).sort(), ["TOINEN.PCX", "kr2.cfg"]);
  assert.ok(!(await pictureChoices()).includes("OMA.PCX"));
  await page.reload();
  await gameStarted(page);
  assert.deepEqual(await listed(page), ["TOINEN.PCX"]);
  assert.deepEqual(errors, []);
});

// A page of its own browser context whose store is broken as the script says.
async function pageWithStore(breakStore) {
  const context = await browser.createBrowserContext();
  const broken = await context.newPage();
  await broken.evaluateOnNewDocument(breakStore);
  await broken.goto(url);
  await gameStarted(broken);
  return { context, broken };
}

test("without IndexedDB the game starts on the default data and the panel says what cannot be kept", async () => {
  const { context, broken } = await pageWithStore(() => {
    Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("denied", "SecurityError"); } });
  });
  // The browser's 800 x 600 folds the panel: the message shows under the fold all the same.
  assert.equal(await broken.$eval("#settings-fold", (e) => e.open), false);
  assert.equal(await broken.$eval("#message", (e) => e.checkVisibility()), true, "the message is seen");
  assert.match(await broken.$eval("#message", (e) => e.textContent),
               /cannot be kept: the browser's storage is unavailable/);
  assert.match(await drop(broken, [{ name: "OMA.PCX", bytes: picture(320, 200) }]),
               /OMA\.PCX: not added, the browser's storage is unavailable/);
  assert.deepEqual(await listed(broken), []);
  await broken.click("#settings-title");  // opens the fold, as a user would
  await broken.click("#save");
  await broken.waitForFunction(() => /The settings were not saved/.test(document.getElementById("message").textContent));
  assert.ok(await broken.evaluate(() => Module._kr_retraces() > 0), "the page was not reloaded");
  await context.close();
});

test("a full store fails the write visibly instead of never finishing", async () => {
  const { context, broken } = await pageWithStore(() => {
    // As a full disk does: the write itself succeeds, then its transaction aborts.
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      request.addEventListener("success", () => this.transaction.abort());
      return request;
    };
  });
  assert.match(await drop(broken, [{ name: "OMA.PCX", bytes: picture(320, 200) }]), /OMA\.PCX: not added/);
  assert.deepEqual(await listed(broken), []);
  await context.close();
});
