// The page's figures in Debian's headless chromium: the first frame after navigation, the .wasm's
// size raw and gzipped, and input to repaint over the X server test's tour (every screen and help
// dialog by the mouse). Run from build-web/web-tests/ beside the tests' harness (docs/performance.md).
// usage: node page_bench.mjs [RUNS [CHROMIUM_ARGUMENT ...]]   (RUNS new pages for the tour, 3;
// e.g. --js-flags=--no-wasm-lazy-compilation to see what compiling on first use costs;
// QUINTARA_BENCH_RETURNING=1 in the environment for a page opened again)
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { carryOut, env, launchChromium, newProfile, openPage, privateUser, serveSite }
  from "./harness.mjs";

const runs = Number(process.argv[2] ?? 3);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const load = () => loadavg().map((l) => l.toFixed(1)).join(" ");
console.log(`load average (1, 5, 15 min): ${load()}`);
const wasm = readFileSync(join(env.site, "quintara.wasm"));
console.log(`quintara.wasm: ${wasm.length} bytes, ${gzipSync(wasm, { level: 9 }).length} gzipped`);

// Cross-origin isolated, so that performance.now() counts in 5 us steps instead of 100 us.
const server = await serveSite(env.site, { isolated: true });
const browser = await launchChromium(process.argv.slice(3));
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
// the program's share of a switch, as the desktop's figure. Each run a new page: its first pass
// includes each path's first run (the engine compiling it), then WARM passes more. A warm step's
// figure is its median over those passes, so that another program's moment on the core does not
// count as the page's.
const warmPasses = 4;
const tour = execFileSync(env.xcheck, ["tour"], { env: privateUser(), encoding: "utf8" })
  .trim().split("\n").slice(1).map((line) => line.split("\t"));
const summary = { first: [], warm: [] };
const show = (list) => list.slice(0, 3).map((r) => `${r.ms.toFixed(2)} ${r.step} (${r.label})`)
  .join(", ");
// QUINTARA_BENCH_RETURNING=1: each run's page is the profile's second, after a tour and a wait in
// a first page, as a user meets the page again (the browser may keep the compiled program).
const returning = process.env.QUINTARA_BENCH_RETURNING === "1";
for (let run = 1; run <= runs; ++run) {
  const context = await newProfile(browser);
  if (returning) {
    const earlier = await openPage(context, server.url);
    for (const [, actions] of tour) await carryOut(earlier, actions.split(" "));
    await earlier.waitForTimeout(5000);
    await earlier.close();
  }
  const page = await openPage(context, server.url);
  // As a user's first click comes: after the page's rehearsal of the screens.
  await page.waitForFunction(() => document.body.dataset.quintaraRehearsal === "done",
                             null, { timeout: 20000 });
  const idle = await page.evaluate(() => window.quintaraIdleMs);
  console.log(`run ${run}, the memory touched, then the rehearsal's ${idle.length - 1} steps, ms: ` +
              idle.map((t) => t.toFixed(1)).join(" "));
  if (run === 1)
    console.log(`clock steps: ${await page.evaluate(() => crossOriginIsolated ? "5 us" : "0.1 ms")}`);
  await page.evaluate(() => {
    for (const kind of ["mousedown", "mouseup", "keydown"])
      window.addEventListener(kind, () => { window.quintaraInputMs = performance.now(); }, true);
  });
  const passes = [];
  for (let pass = 0; pass <= warmPasses; ++pass) {
    const times = [];
    for (const [, actions] of tour) {
      const before = await page.evaluate(() => window.quintaraFrameShownMs);
      await carryOut(page, actions.split(" "));
      await page.waitForFunction((t) => window.quintaraFrameShownMs !== t, before, { timeout: 5000 });
      const ms = await page.evaluate(() => window.quintaraFrameShownMs - window.quintaraInputMs);
      times.push(ms >= 0 ? ms : null);  // else the frame came before the last input
    }
    passes.push(times);
  }
  const steps = (pick) => tour.map(([step, , , label], k) => ({ step, label, ms: pick(k) }))
    .filter((r) => r.ms !== null).sort((a, b) => b.ms - a.ms);
  const first = steps((k) => passes[0][k]);
  const warm = steps((k) => {
    const times = passes.slice(1).map((p) => p[k]).filter((t) => t !== null);
    return times.length ? median(times) : null;
  });
  const allWarm = passes.slice(1).flat().filter((t) => t !== null);
  summary.first.push(first);
  summary.warm.push(warm);
  console.log(`run ${run}, input to repaint over ${tour.length} steps, ms:`);
  console.log(`  first pass: median ${median(first.map((r) => r.ms)).toFixed(2)}, longest ${show(first)}`);
  console.log(`  ${warmPasses} warm passes: median ${median(allWarm).toFixed(2)}, longest single ` +
              `${Math.max(...allWarm).toFixed(2)}; the steps' medians: longest ${show(warm)}`);
  await context.close();
}
const line = (lists, pick) => lists.map(pick).map((t) => t.toFixed(2)).join(" ");
console.log(`first pass, ${runs} runs: medians ${line(summary.first, (l) => median(l.map((r) => r.ms)))}` +
            `, longest ${line(summary.first, (l) => l[0].ms)}`);
console.log(`warm steps, ${runs} runs: medians ${line(summary.warm, (l) => median(l.map((r) => r.ms)))}` +
            `, longest ${line(summary.warm, (l) => l[0].ms)}`);
console.log(`load average (1, 5, 15 min): ${load()}`);
await browser.close();
server.close();
