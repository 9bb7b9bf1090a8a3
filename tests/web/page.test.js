// The page around the game: its language, its layout at every width, keyboard-only use
// with an accessibility audit, the Esc that frees the pointer, the buttons, the loading
// indicator, a page opened from a file, and the signature of the error lines.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import path from "node:path";
import { serveSite, launchBrowser, openGame, gameStarted, waitFrames, press, pause, settle,
         siteDir } from "./harness.js";

const axePath = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
let server, browser, url;

before(async () => {
  ({ server, url } = await serveSite());
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page whose browser says it speaks the language.
async function openIn(language) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument((language) => {
    Object.defineProperty(navigator, "language", { get: () => language });
  }, language);
  await page.goto(url);
  await gameStarted(page);
  return page;
}

test("the panel speaks Finnish to a Finnish browser and English to any other", async () => {
  const cases = [
    { language: "fi-FI", lang: "fi", title: "Asetukset", save: "Tallenna ja aloita alusta", select: "Moduuli 1",
      refusal: "A.TXT: vain .MOD-moduuleja ja .PCX-kuvia voi lisätä", missing: "PUUTTUU.MOD: Ei löydy" },
    { language: "en-GB", lang: "en", title: "Settings", save: "Save and start again", select: "Module 1",
      refusal: "A.TXT: only .MOD modules and .PCX pictures can be added", missing: "PUUTTUU.MOD: not found" },
    { language: "sv-FI", lang: "en", title: "Settings", save: "Save and start again", select: "Module 1",
      refusal: "A.TXT: only .MOD modules and .PCX pictures can be added", missing: "PUUTTUU.MOD: not found" },
  ];
  for (const c of cases) {
    const page = await openIn(c.language);
    const seen = await page.evaluate(async () => ({
      refusal: await krPanel.add(new File(["text"], "A.TXT")),
      lang: document.documentElement.lang,
      title: document.getElementById("settings-title").textContent,
      save: document.getElementById("save").textContent,
      select: document.querySelector("#modules select").getAttribute("aria-label"),
      // A chosen file gone before the save (removed in another tab) is refused as setup does.
      missing: await (async () => {
        const select = document.querySelector("#modules select");
        select.add(new Option("PUUTTUU.MOD", "PUUTTUU.MOD"));
        select.value = "PUUTTUU.MOD";
        await krPanel.save();
        return document.getElementById("message").textContent;
      })(),
    }));
    assert.deepEqual(seen, { refusal: c.refusal, lang: c.lang, title: c.title, save: c.save, select: c.select,
                             missing: c.missing }, c.language);
    await page.close();
  }
});

test("from 320 px up nothing scrolls sideways, and the picture is as large as the window allows at 4:3", async () => {
  const { page, errors } = await openGame(browser, url);
  for (const width of [320, 360, 414, 600, 768, 895, 897, 1024, 1280, 1920])
    for (const height of [568, 900]) {
      await page.setViewport({ width, height });
      for (const [open, keys] of [[false, false], [true, false], [false, true], [true, true]]) {
        const seen = await page.evaluate(async (open, keys) => {
          document.getElementById("settings-fold").open = open;
          krPage.showKeys(keys);
          await new Promise((resolve) => requestAnimationFrame(resolve));
          const canvas = Module.canvas.getBoundingClientRect();
          const game = document.getElementById("game").getBoundingClientRect();
          const bar = document.getElementById("toolbar").getBoundingClientRect();
          return { scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth,
                   canvas: [canvas.width, canvas.height], game: game.width, barBottom: bar.bottom - canvas.top };
        }, open, keys);
        const at = `${width} x ${height}, panel ${open ? "open" : "folded"}, keys ${keys}: ${JSON.stringify(seen)}`;
        assert.ok(seen.scroll <= seen.client, at);
        assert.ok(Math.abs(seen.canvas[0] * 3 / 4 - seen.canvas[1]) < 1, at);
        // Either the width or the height binds: the picture and its buttons fill one of them.
        assert.ok(seen.barBottom <= height + 1, at);
        assert.ok(seen.canvas[0] >= seen.game - 1 || seen.barBottom >= height - 2, at);
      }
    }
  assert.deepEqual(errors, []);
  await page.close();
});

test("keyboard only: Tab reaches every control of the panel, each labelled; Esc goes back to the game; axe finds nothing serious", async () => {
  const { page, errors } = await openGame(browser, url);
  await page.setViewport({ width: 1280, height: 900 });
  await page.focus("#screen");
  const reached = new Set();
  for (let n = 0; n < 40; ++n) {
    await page.keyboard.press("Tab");
    const id = await page.evaluate(() => {
      const e = document.activeElement;
      return e.id || `${e.parentElement.id}/${[...e.parentElement.children].indexOf(e)}`;
    });
    reached.add(id);
  }
  const controls = await page.$$eval("#toolbar button:not([hidden]), #settings summary, #settings input, " +
                                     "#settings select, #settings button",
    (all) => all.map((e) => e.id || `${e.parentElement.id}/${[...e.parentElement.children].indexOf(e)}`));
  assert.ok(controls.length >= 15, controls.join());
  for (const control of controls) assert.ok(reached.has(control), `${control} not reached: ${[...reached]}`);
  assert.ok(reached.has("screen"), "Tab comes round to the game");

  // In the panel a key is the panel's; Esc takes the focus back to the game.
  await page.focus("#save");
  await page.keyboard.press("Escape");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");

  await page.addScriptTag({ path: axePath });
  for (const [width, height] of [[1280, 900], [375, 667]]) {
    await page.setViewport({ width, height });
    const found = await page.evaluate(async () => (await axe.run(document)).violations
      .filter((v) => v.impact === "serious" || v.impact === "critical")
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
    assert.deepEqual(found, [], `at ${width} x ${height}`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test("the Esc that frees the pointer, while locked or just after, does not reach the game; in full screen Esc is the game's", async () => {
  const { page, errors } = await openGame(browser, url);
  await press(page, "Space");
  await waitFrames(page, 150);
  await press(page, "F1", 10);
  await press(page, "F2", 10);
  await page.waitForFunction(() => Module._kr_mouse_in_use());
  await settle(page);
  const locked = () => page.evaluate(() => document.pointerLockElement === Module.canvas);
  // Counted in the game's frames: a loaded machine slows the game and the count alike.
  const inPlay = async () => { await waitFrames(page, 40); return page.evaluate(() => Module._kr_mouse_in_use() === 1); };

  // The quit question would take the "k" and end the game.
  await page.mouse.click(500, 400);
  await page.waitForFunction(() => document.pointerLockElement === Module.canvas);
  await press(page, "Escape");
  assert.equal(await locked(), false, "Esc freed the pointer");
  await press(page, "k");
  assert.equal(await inPlay(), true, "the Esc while locked was not the game's");

  await page.mouse.click(500, 400);
  await page.waitForFunction(() => document.pointerLockElement === Module.canvas);
  // As a browser that frees the pointer first and then hands on the Esc: the key comes at
  // the unlock itself, however long the messages to the browser take on a loaded machine.
  await page.evaluate(() => new Promise((resolve) => {
    document.addEventListener("pointerlockchange", () => {
      document.dispatchEvent(new KeyboardEvent("keydown", { code: "Escape", key: "Escape", bubbles: true }));
      resolve();
    }, { once: true });
    document.exitPointerLock();
  }));
  await press(page, "k");
  assert.equal(await inPlay(), true, "the Esc just after was not the game's");

  await pause(30);
  await press(page, "Escape");
  await press(page, "k");
  await page.waitForFunction(() => !Module._kr_mouse_in_use(), { timeout: 10000 });

  // In full screen with the keyboard locked, Esc is the game's and the pointer stays taken.
  await page.click("#full-screen");
  await page.waitForFunction(() => document.fullscreenElement !== null && Module.krEscapeLocked);
  await page.focus("#screen");
  await press(page, "F1", 10);
  await press(page, "F2", 10);
  await page.waitForFunction(() => Module._kr_mouse_in_use());
  await settle(page);
  await page.mouse.click(300, 300);
  await page.waitForFunction(() => document.pointerLockElement === Module.canvas);
  await press(page, "Escape");
  assert.equal(await locked(), true);
  await press(page, "k");
  await page.waitForFunction(() => !Module._kr_mouse_in_use(), { timeout: 10000 });
  assert.deepEqual(errors, []);
  await page.close();
});

test("mute keeps the music off, across visits, until pressed again; full screen takes the screen", async () => {
  const { page, errors } = await openGame(browser, url);
  await page.click("#mute");
  assert.equal(await page.$eval("#mute", (e) => e.getAttribute("aria-pressed")), "true");
  await page.focus("#screen");  // (Space on the button would press it)
  await press(page, "Space");
  await waitFrames(page, 30);
  assert.equal(await page.evaluate(() => Module.krAudio), null, "no sound while muted");
  await page.reload();
  await gameStarted(page);
  await page.focus("#screen");
  await press(page, "Space");
  await waitFrames(page, 30);
  assert.equal(await page.evaluate(() => Module.krAudio), null, "still muted after a reload");
  await page.click("#mute");
  await page.waitForFunction(() => Module.krAudio && Module.krAudio.peak > 0.05, { timeout: 5000 });
  await page.click("#mute");
  await page.waitForFunction(() => Module.krAudio.context.state === "suspended");
  await page.click("#mute");
  await page.waitForFunction(() => Module.krAudio.context.state === "running");

  await page.click("#full-screen");
  await page.waitForFunction(() => document.fullscreenElement?.id === "game");
  // The button follows the fullscreenchange event, which comes a moment after the element.
  await page.waitForFunction(
    () => document.querySelector("#full-screen").getAttribute("aria-pressed") === "true");
  const shown = await page.evaluate(() => [Module.canvas.getBoundingClientRect().height, innerHeight]);
  assert.ok(shown[0] > shown[1] * 0.85, `the picture fills the screen: ${shown}`);
  await page.click("#full-screen");
  await page.waitForFunction(() => document.fullscreenElement === null);
  assert.deepEqual(errors, []);
  await page.close();
});

test("a loading indicator shows until the game starts", async () => {
  const context = await browser.createBrowserContext();  // no service worker of the others
  const page = await context.newPage();
  await page.setRequestInterception(true);
  let held;
  const data = new Promise((resolve) => page.on("request", (request) => {
    if (request.url().endsWith(".data")) resolve(held = request);
    else request.continue();
  }));
  await page.goto(url);
  await data;
  const visible = (id) => page.$eval(id, (e) => !e.hidden && e.getClientRects().length > 0);
  assert.equal(await visible("#loading"), true);
  await held.continue();
  await gameStarted(page);
  assert.equal(await visible("#loading"), false);
  await context.close();
});

test("opened from a file, the page says how to serve it", async () => {
  const page = await browser.newPage();
  await page.goto("file://" + path.resolve(siteDir, "index.html"));
  await pause(20);
  const seen = await page.evaluate(() => ({
    message: !document.getElementById("file-message").hidden,
    loading: !document.getElementById("loading").hidden,
    program: typeof Module.calledRun,
  }));
  assert.deepEqual(seen, { message: true, loading: false, program: "undefined" });
  assert.match(await page.$eval("#file-message", (e) => e.textContent), /scripts\/web\.sh --serve/);
  await page.close();
});

test("an error line is signed kivirivi:", async () => {
  const { page } = await openGame(browser, url);
  const lines = [];  // the program's standard error comes as console warnings
  page.on("console", (message) => lines.push(message.text()));
  await page.evaluate(() => krStore.put("KIVI.PCX", new Uint8Array(10)));
  await page.reload();
  await gameStarted(page);
  await press(page, "Space");  // the menu shows the first picture
  await page.waitForFunction(() => Module.krExitCode !== undefined, { timeout: 10000 });
  assert.ok(lines.some((line) => /^kivirivi: KIVI\.PCX: /.test(line)), lines.join("\n"));
  await page.evaluate(() => krStore.clear());
  await page.close();
});
