// The page joins a native player's match through a real server on the loopback, with the
// link ?join=CODE&server=ws://..., and plays it to the end.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serveSite, launchBrowser, openGame, readTextScreen, rowText, press, pause } from "./harness.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const peerProgram = process.env.KR_ONLINE_PEER ||
  path.join(here, "../../build/tests/online/online_peer");

let server, browser, peer;
after(async () => {
  peer?.kill();
  await browser?.close();
  server?.close();
});

// The peer's lines as they come, and a way to wait for one.
function follow(child) {
  const lines = [];
  const waiters = [];
  createInterface({ input: child.stdout }).on("line", (line) => {
    lines.push(line);
    for (const w of waiters.splice(0)) w();
  });
  const waitFor = async (test, what, timeoutMs = 20000) => {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const found = lines.find(test);
      if (found) return found;
      if (Date.now() > until) throw new Error(`no ${what} from the native player: ${lines.join(" | ")}`);
      await new Promise((resolve) => { waiters.push(resolve); setTimeout(resolve, 100); });
    }
  };
  return { lines, waitFor };
}

test("the page joins a native host's match by its link; closed mid-game, it rejoins and the match ends on both", async () => {
  peer = spawn(peerProgram, [], { stdio: ["ignore", "pipe", "inherit"] });
  const { lines, waitFor } = follow(peer);
  const [, address, code] = (await waitFor((l) => l.startsWith("ROOM "), "room")).split(" ");
  const site = await serveSite();
  server = site.server;
  browser = await launchBrowser();
  const link = `${site.url}index.html?join=${code}&server=${address}`;
  let { page, errors } = await openGame(browser, link);
  await press(page, "Enter", 10);  // the start-up report's key; the menu is skipped
  await waitFor((l) => l.startsWith("START "), "start");
  // A nought right of the frame's cell after each cross, until the fifth cross wins. Enter
  // places nothing until the cross is down (the zoom and the frame's glide come first), so
  // it is pressed again until the nought comes back from the server.
  const count = (prefix) => lines.filter((l) => l.startsWith(prefix)).length;
  for (let nought = 1; nought <= 4; ++nought) {
    if (nought === 3) {
      // The page goes away without a word, as a closed tab or a crash; the same link within
      // the minute rebuilds the game from the server's replay and plays on.
      await page.close();
      await waitFor((l) => l === "AWAY 2", "the drop");
      ({ page, errors } = await openGame(browser, link));
      await press(page, "Enter", 10);
      await waitFor((l) => l === "BACK 2", "the return");
      await press(page, "ArrowDown", 4);  // the frame off the noughts put back
    }
    await waitFor(() => count("MOVED 1 ") >= nought, `cross ${nought}`);
    await press(page, "ArrowRight", 4);
    for (let tries = 0; count("MOVED 2 ") < nought; ++tries) {
      assert.ok(tries < 40, `nought ${nought} placed`);
      await press(page, "Enter", 30);
    }
  }
  await waitFor(() => lines.filter((x) => x.startsWith("MOVED 1 ")).length >= 5, "the fifth cross");
  await pause(40);
  await press(page, "x", 4);  // the result wait ends on both sides
  assert.equal(await waitFor((l) => l === "KEY 2 120", "the relayed key"), "KEY 2 120");
  await waitFor((l) => l === "OVER", "the end of the match");
  await page.waitForFunction(() => Module.krExitCode !== undefined, { timeout: 10000 });
  assert.equal(await page.evaluate(() => Module.krExitCode), 0);
  assert.equal(rowText((await readTextScreen(page))[0]), "Kiitos pelaamisesta!");
  // The noughts went one cell right of each other, from the frame's first cell.
  const noughts = lines.filter((l) => l.startsWith("MOVED 2 ")).map((l) => l.split(" ").slice(2).join(","));
  assert.equal(new Set(noughts).size, 4);
  assert.deepEqual(errors, []);
});
