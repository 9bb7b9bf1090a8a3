// Own modules in the settings panel: a dropped module is kept across a reload and plays
// when chosen, kr2.cfg is written as setup writes it, a corrupt module is refused, and the
// reset brings the default data back. One page, each test going on from the last.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtemp, writeFile, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { serveSite, launchBrowser, openGame, gameStarted, readTextScreen, rowText, siteDir }
  from "./harness.js";

let server, browser, page, errors, url, scratch;

before(async () => {
  ({ server, url } = await serveSite());
  browser = await launchBrowser();
  ({ page, errors } = await openGame(browser, url));
  scratch = await mkdtemp(path.join(tmpdir(), "kr-web-"));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

const moduleChoices = () =>
  page.$$eval("#modules select:first-of-type option", (options) => options.map((o) => o.value));
const dataFiles = () => page.evaluate(() => FS.readdir("/data"));
const message = () => page.$eval("#message", (e) => e.textContent);

async function reloadGame() {
  await page.reload();
  await gameStarted(page);
}

// A module of the default data under a new name, and bytes that are no module.
async function fixtures() {
  const own = path.join(scratch, "OMA.MOD");
  await writeFile(own, await readFile(path.join(siteDir, "../../build/data/RAUHA.MOD")));
  const corrupt = path.join(scratch, "RIKKI.MOD");
  await writeFile(corrupt, Buffer.from(Array.from({ length: 4000 }, (_, i) => (i * 37) & 0xff)));
  return { own, corrupt };
}

test("a corrupt module is refused with a message and changes nothing", async () => {
  const { corrupt } = await fixtures();
  const before = [await moduleChoices(), await dataFiles()];
  await (await page.$("#files")).uploadFile(corrupt);
  await page.waitForFunction(() => document.getElementById("message").textContent !== "");
  assert.match(await message(), /RIKKI\.MOD: not a module/);
  assert.deepEqual([await moduleChoices(), await dataFiles()], before);
  assert.deepEqual(await page.evaluate(() => krStore.names()), []);
});

test("a dropped module appears in the panel and is still there after a reload", async () => {
  const { own } = await fixtures();
  await (await page.$("#files")).uploadFile(own);
  await page.waitForFunction(() => /OMA\.MOD added/.test(document.getElementById("message").textContent));
  assert.ok((await moduleChoices()).includes("OMA.MOD"));
  await reloadGame();
  assert.ok((await moduleChoices()).includes("OMA.MOD"));
  assert.ok(!(await moduleChoices()).includes("RIKKI.MOD"));
});

test("chosen as the first module, it is written into kr2.cfg as setup writes it, and plays", async () => {
  const original = await page.evaluate(() => Array.from(FS.readFile("/data/kr2.cfg")));
  await page.select("#modules select:first-of-type", "OMA.MOD");
  await Promise.all([page.waitForNavigation(), page.click("#save")]);
  await gameStarted(page);
  // Setup's format: the sound record written fresh, a name record's old bytes kept after it.
  const expected = original.slice();
  expected.fill(0, 0, 256);
  expected[0] = 1;
  expected[1] = "1".charCodeAt(0);
  expected.splice(256, 8, 7, ..."OMA.MOD".split("").map((c) => c.charCodeAt(0)));
  assert.deepEqual(await page.evaluate(() => Array.from(FS.readFile("/data/kr2.cfg"))), expected);
  const rows = (await readTextScreen(page)).map(rowText);
  assert.ok(rows.includes("Etsitään OMA.MOD...Löytyi"), rows.join("\n"));
  await page.focus("#screen");
  await page.keyboard.press("Space");
  await page.waitForFunction(() => Module.krAudio && Module.krAudio.peak > 0.05, { timeout: 5000 });
});

test("the reset brings the default data back", async () => {
  await Promise.all([page.waitForNavigation(), page.click("#reset")]);
  await gameStarted(page);
  assert.ok(!(await moduleChoices()).includes("OMA.MOD"));
  const rows = (await readTextScreen(page)).map(rowText);
  assert.ok(rows.includes("Etsitään MARSSI.MOD...Löytyi"), rows.join("\n"));
  assert.ok(!rows.includes("Etsitään OMA.MOD...Löytyi"));
  assert.deepEqual(errors, []);
});
