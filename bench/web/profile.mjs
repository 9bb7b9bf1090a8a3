// A profile of the page's renderer in one state of the game, for bench/web's figures: runs
// perf on Chromium's renderer processes (JavaScript and WebAssembly named through V8's perf
// map) while the game is in the menu, in play with a move every 0.3 s, or in the saver, with
// the picture shown at the native window's size. Prints perf's report by thread and symbol.
//   node bench/web/profile.mjs play|menu|saver [seconds]
import { execFileSync, spawn } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { serveSite, launchBrowser, openGame, press, pause, settle } from "../../tests/web/harness.js";

const state = process.argv[2] || "play";
const seconds = Number(process.argv[3] || 10);
const { server, url } = await serveSite();
// V8's perf map comes with log files in the working folder: keep them out of the tree.
process.chdir(tmpdir());
const browser = await launchBrowser(["--js-flags=--perf-basic-prof"]);
const { page } = await openGame(browser, url);
await page.setViewport({ width: 1280, height: 800 });
await page.addStyleTag({ content: "#screen-box { width: 960px; }" });
await page.keyboard.press("Space");
await pause(250);
let drive = async () => {};
if (state !== "menu") {
  await press(page, "F1", 10);
  await press(page, "F2", 10);
  await settle(page);
  // The saver comes after 3000 idle passes; the wait is in retraces.
  if (state === "saver") await pause(3200);
  else
    drive = async (until) => {
      const keys = ["ArrowRight", "Enter"];
      for (let i = 0; Date.now() < until; ++i) await press(page, keys[i % 2], 21);
    };
}
const renderers = readdirSync("/proc").filter((entry) => /^\d+$/.test(entry)).filter((pid) => {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer");
  } catch {
    return false;
  }
});
const output = `/tmp/kr-profile-${state}.data`;
const perf = spawn("perf", ["record", "-F", "999", "-o", output, "-p", renderers.join(","), "--",
                            "sleep", String(seconds)], { stdio: "ignore" });
await drive(Date.now() + seconds * 1000);
await new Promise((resolve) => perf.on("exit", resolve));
console.log(execFileSync("perf", ["report", "-i", output, "--stdio", "--sort", "comm,sym"],
                         { encoding: "utf8", maxBuffer: 1 << 26 }).split("\n").slice(0, 70).join("\n"));
await browser.close();
server.close();
