// Installable and offline: the browser finds the page installable, its service worker
// keeps the site, and with the server gone the page reloads and plays.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openGame, gameStarted, readTextScreen, rowText, readPlane,
         waitFrames, press, settle } from "./harness.js";

let server, browser, url;

before(async () => {
  ({ server, url } = await serveSite());
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

test("installable; with the network gone the page reloads from what it kept and plays", async () => {
  const { page, errors } = await openGame(browser, url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });

  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  const { errors: manifestErrors } = await session.send("Page.getAppManifest");
  assert.deepEqual(manifestErrors, []);
  await session.detach();

  // The network gone: no server, and the browser offline.
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  await page.setOfflineMode(true);
  await page.reload();
  await gameStarted(page);
  const rows = (await readTextScreen(page)).map(rowText);
  assert.ok(rows.includes("Kaikki OK. Paina mitä tahansa nappia aloittaaksesi pelin."), rows.join("\n"));

  // A practice game; Enter puts a cross in the cursor's cell.
  await press(page, "Space");
  await waitFrames(page, 150);
  await press(page, "F1", 10);
  await press(page, "F2", 10);
  await settle(page);
  await press(page, "Space", 6);  // the pointer out of the way
  const board = await readPlane(page);
  await press(page, "Enter", 6);
  await press(page, "ArrowRight", 6);  // the frame off the cell
  const now = await readPlane(page);
  let changed = 0;
  for (let dy = 0; dy < 5; ++dy)
    for (let dx = 0; dx < 5; ++dx) {
      const at = ((6 * 16 + dy) * 320 + 6 * 26 + 2 + dx) * 4;
      if (board.slice(at, at + 3).join() !== now.slice(at, at + 3).join()) ++changed;
    }
  assert.equal(changed, 9, "a cross in cell 26,16");
  assert.deepEqual(errors, []);
});
