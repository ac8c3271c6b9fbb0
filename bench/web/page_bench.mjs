// The page's figures in Debian's headless chromium: the first frame after navigation, the .wasm's
// size raw and gzipped, and input to repaint over the X server test's tour (every screen and help
// dialog by the mouse). Run from build-web/web-tests/ beside the tests' harness (docs/performance.md).
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { carryOut, env, launchChromium, newProfile, openPage, privateUser, serveSite }
  from "./harness.mjs";

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const wasm = readFileSync(join(env.site, "quintara.wasm"));
console.log(`quintara.wasm: ${wasm.length} bytes, ${gzipSync(wasm, { level: 9 }).length} gzipped`);

const server = await serveSite(env.site);
const browser = await launchChromium();
const firstFrames = [];
for (let run = 0; run < 9; ++run) {
  const context = await newProfile(browser);  // nothing cached, an empty IndexedDB
  const page = await openPage(context, server.url);
  firstFrames.push(await page.evaluate(() => window.quintaraFrameShownMs));
  await context.close();
}
console.log(`first frame after navigation, ms: median ${median(firstFrames).toFixed(1)} of ` +
            firstFrames.map((t) => t.toFixed(1)).join(" "));

// From the browser's dispatch of the last input of a step to the frame on the canvas after it:
// the program's share of a switch, as the desktop's figure (the events' own time stamps are
// coarsened to 0.1 ms and count the browser's queue).
const tour = execFileSync(env.xcheck, ["tour"], { env: privateUser(), encoding: "utf8" })
  .trim().split("\n").map((line) => line.split("\t"));
const context = await newProfile(browser);
const page = await openPage(context, server.url);
await page.evaluate(() => {
  for (const kind of ["mousedown", "mouseup", "keydown"])
    window.addEventListener(kind, () => { window.quintaraInputMs = performance.now(); }, true);
});
// Twice: the first pass includes each path's first run (the engine compiling it further).
for (const pass of ["first pass", "second pass"]) {
  const repaints = [];
  for (const [step, actions, , label] of tour.slice(1)) {
    const before = await page.evaluate(() => window.quintaraFrameShownMs);
    await carryOut(page, actions.split(" "));
    await page.waitForFunction((t) => window.quintaraFrameShownMs !== t, before, { timeout: 5000 });
    const ms = await page.evaluate(() => window.quintaraFrameShownMs - window.quintaraInputMs);
    if (ms >= 0) repaints.push({ ms, step, label });  // else the frame came before the last input
  }
  repaints.sort((a, b) => b.ms - a.ms);
  console.log(`input to repaint, ${pass}, ${repaints.length} steps, ms: median ` +
              `${median(repaints.map((r) => r.ms)).toFixed(2)}, longest:`);
  for (const r of repaints.slice(0, 3)) console.log(`  ${r.ms.toFixed(2)}  ${r.step}  ${r.label}`);
}
await browser.close();
server.close();
