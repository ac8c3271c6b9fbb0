// The page in Debian's headless chromium: the same screens, pixel for pixel, as quintara-snap
// after the same clicks and keys; the goldens on the way; one tab; the end of the program.
import assert from "node:assert/strict";
import { execFile, execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";

import {
  awaitFrame, carryOut, env, frameOf, golden, newProfile, openPage, pageMessage,
  pageState, privateUser, siteAndBrowser, snapPicture,
} from "./harness.mjs";
import { differingPixels, readPng } from "./png.cjs";

const run = promisify(execFile);

const site = siteAndBrowser();
const user = privateUser();

// The tour pictures that are goldens too (the same states as the unit tests' pictures).
const goldenAt = new Map([
  [0, "app_main_window"], [1, "analyses_frequency_analyzer_312"],
  [5, "analyses_regression_analyzer_1"], [9, "analyses_conjunction_analyzer"],
  [13, "analyses_overdue_chart"], [17, "archive_chart_select"], [20, "archive_frequency_chart"],
  [25, "analyses_patterns_1"], [29, "analyses_skipping_habit_table_1"],
  [33, "archive_graph_select"], [36, "archive_trend_graph"], [41, "archive_entry_select"],
  [53, "app_dialog_about"], [55, "app_dialog_1"], [57, "app_dialog_2"], [59, "app_dialog_3"],
  [61, "app_dialog_4"], [63, "app_dialog_5"], [65, "app_dialog_6"], [67, "app_dialog_9"],
  [69, "app_dialog_8"], [71, "app_dialog_7"], [73, "app_dialog_0"],
]);

const rectangles = (words, kind) => words.filter((w) => w.startsWith(kind + ":"))
  .map((w) => w.slice(kind.length + 1).split(",").map(Number));

test("every screen and help dialog by the mouse, as quintara-snap shows it", async () => {
  // The tour of the X server test: each step with the pointer actions that do it on a screen.
  const tour = execFileSync(env.xcheck, ["tour"], { env: user, encoding: "utf8" })
    .trim().split("\n").map((line) => {
      const [step, actions, mask, label] = line.split("\t");
      const words = mask === "-" ? [] : mask.split(" ");
      return { step, actions: actions === "-" ? [] : actions.split(" "), label,
               masks: rectangles(words, "mask"), unmasks: rectangles(words, "unmask") };
    });
  assert.ok(tour.length > 60, `a tour of ${tour.length} pictures`);
  const steps = tour.map((t) => t.step);
  const pictures = [];
  for (let k = 0; k < tour.length; k += 8)
    pictures.push(...await Promise.all(tour.slice(k, k + 8).map((_, i) =>
      snapPicture(user, steps.slice(1, k + i + 1)))));

  const context = await newProfile(site.browser);
  const page = await openPage(context, site.url);
  assert.equal(await pageState(page), "ready");
  // The rehearsal of the screens in the page's second instance runs to its end unseen: the
  // tour's first picture, the main window, comes after it.
  await page.waitForFunction(() => document.body.dataset.quintaraRehearsal === "done", null,
                             { timeout: 20000 });
  const differing = [];
  for (let k = 0; k < tour.length; ++k) {
    await carryOut(page, tour[k].actions);
    const diff = await awaitFrame(page, pictures[k], tour[k].masks, tour[k].unmasks);
    if (diff.count !== 0)
      differing.push(`${k} ${tour[k].step} (${tour[k].label}): ${diff.count} pixels, first at ` +
                     JSON.stringify(diff.first));
    if (goldenAt.has(k)) {
      const g = await awaitFrame(page, golden(goldenAt.get(k)), [], [], 0);
      if (g.count !== 0) differing.push(`${k}: ${g.count} pixels from ${goldenAt.get(k)}.png`);
    }
  }
  assert.deepEqual(differing, []);
  await context.close();
});

// The goldens off the tour, each from a fresh start by the steps of the desktop test that draws
// it (quintara-snap's), at the clock it takes: the help dialogs of a screen behind a date
// selection over the main window and canvas_font are no screen of the page (the node tests
// compare them).
const goldenSteps = [
  ["analyses_frequency_analyzer_20", ["button:1000", "button:721"]],
  ["analyses_regression_analyzer_9", ["button:1001", "menu:609"]],
  ["analyses_conjunction_analyzer_13", ["button:1002", "click:325,200"]],
  ["analyses_patterns_12", ["button:1005", "click:300,170"]],
  ["analyses_skipping_habit_table_17_since_first", ["button:1008", "menu:617", "menu:106"]],
  ["analyses_random_numbers_generator", ["button:1009"], "45296"],
  ["entry_enter_new_data_new_draw", ["button:1006", "button:1022", "button:1020"]],
  ["entry_enter_new_data_changed_draw", ["button:1006", "button:1021", "button:1020"]],
];

test("the other goldens by the desktop tests' clicks", async () => {
  const context = await newProfile(site.browser);
  const differing = [];
  for (const [name, steps, clock = "43200"] of goldenSteps) {
    // The clicks that carry out each step where the desktop shows its button or menu item.
    const lines = execFileSync(env.xcheck, ["steps", ...steps], { env: user, encoding: "utf8" })
      .trim().split("\n").slice(1);
    const page = await openPage(context, site.url, `?clock=${clock}`);
    for (const line of lines) await carryOut(page, line.split("\t")[1].split(" "));
    // Off the canvas, so no readout comes up where the mouse stopped.
    await page.mouse.move(0, 0);
    const diff = await awaitFrame(page, golden(name));
    if (diff.count !== 0)
      differing.push(`${name}: ${diff.count} pixels, first at ${JSON.stringify(diff.first)}`);
    await page.close();
  }
  assert.deepEqual(differing, []);
  await context.close();
});

// Each from a fresh start: keys alone, as quintara-snap's key: steps.
const keyCases = [
  ["F1"], ["alt+h"], ["F10", "Right", "Enter"], ["Tab", "Tab", "Tab", "Space"],
  ["Tab", "Enter", "Down", "Down", "Up"], ["Tab", "Enter", "F1"], ["Tab", "Enter", "alt+space"],
  ["shift+Tab", "shift+Tab", "Enter", "5", "Escape"],
];

function browserKey(name) {
  const names = { Space: "Space", Enter: "Enter", Escape: "Escape", Tab: "Tab", Up: "ArrowUp",
                  Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight", space: "Space",
                  F1: "F1", F10: "F10", PageUp: "PageUp", PageDown: "PageDown" };
  return name.split("+").map((part, i, parts) => {
    if (i < parts.length - 1) return { shift: "Shift", ctrl: "Control", alt: "Alt" }[part];
    return names[part] ?? part;
  }).join("+");
}

test("keys as on the desktop, as quintara-snap's key steps", async () => {
  const context = await newProfile(site.browser);
  const differing = [];
  for (const keys of keyCases) {
    const expected = await snapPicture(user, keys.map((k) => "key:" + k));
    const page = await openPage(context, site.url);
    await page.locator("#quintara").focus();
    for (const key of keys) await page.keyboard.press(browserKey(key));
    const diff = await awaitFrame(page, expected);
    if (diff.count !== 0) differing.push(`${keys.join(" ")}: ${diff.count} pixels`);
    await page.close();
  }
  assert.deepEqual(differing, []);
  await context.close();
});

test("a second tab of the same profile does not start the program", async () => {
  const context = await newProfile(site.browser);
  const first = await openPage(context, site.url);
  const second = await openPage(context, site.url, undefined, { elsewhere: true });
  assert.equal(await pageState(first), "ready");
  assert.equal(await pageState(second), "elsewhere");
  assert.equal(await pageMessage(second), "Quintara is open in another tab of this browser.");
  // Closing the first lets a new tab start (once the browser has let go of the first's lock).
  await first.close();
  await second.close();
  const third = await openPage(context, site.url);
  assert.equal(await pageState(third), "ready");
  await context.close();
});

test("a browser that cannot compile the program says so below the frame", async () => {
  const context = await newProfile(site.browser);
  // What such a browser makes of the program: a module it cannot compile.
  await context.route("**/quintara.wasm", (route) => route.fulfill({
    contentType: "application/wasm", body: Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 0x7f]) }));
  const page = await openPage(context, site.url);
  assert.equal(await pageState(page), "failed");
  assert.match(await pageMessage(page), /^This browser cannot run Quintara: CompileError/);
  await context.close();
});

test("a host that serves the program under another type still starts it, rehearsal and all",
     async () => {
  const context = await newProfile(site.browser);
  const wasm = readFileSync(join(env.site, "quintara.wasm"));
  await context.route("**/quintara.wasm", (route) => route.fulfill({
    contentType: "application/octet-stream", body: wasm }));
  const page = await openPage(context, site.url);
  assert.equal(await pageState(page), "ready");
  await page.waitForFunction(() => document.body.dataset.quintaraRehearsal === "done", null,
                             { timeout: 20000 });
  await context.close();
});

test("Exit Program ends the program and the page offers to start again", async () => {
  const context = await newProfile(site.browser);
  const page = await openPage(context, site.url);
  assert.equal(await page.title(), "Quintara Lottery Analyzer");
  await carryOut(page, ["click:320,320"]);
  await page.waitForFunction(() => document.body.dataset.quintara === "ended");
  assert.equal(await pageMessage(page), "Quintara has ended.");
  await page.locator("#quintara-restart").click();
  await page.waitForFunction(() => document.body.dataset.quintara === "ready");
  assert.equal(await page.locator("#quintara").isVisible(), true);
  await context.close();
});

test("Ctrl+C puts the screen's CSV on the clipboard, Ctrl+S downloads the frame as a PNG",
     async () => {
  const context = await newProfile(site.browser);
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: site.url });
  const page = await openPage(context, site.url);
  await page.locator("#quintara").focus();
  await page.keyboard.press("Control+c");
  // The main window copies the newest draw as one line of the tool's export.
  const { stdout } = await run(env.history, ["export"], { env: user });
  const lines = stdout.trim().split("\n");
  await page.waitForFunction(async () => (await navigator.clipboard.readText()).length > 0);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
               lines[0] + "\n" + lines[lines.length - 1] + "\n");

  const main = await snapPicture(user, []);
  const [download] = await Promise.all([page.waitForEvent("download"),
                                        page.keyboard.press("Control+s")]);
  assert.match(download.suggestedFilename(), /^quintara-main-\d{8}-\d{6}\.png$/);
  const saved = join(user.home, download.suggestedFilename());
  await download.saveAs(saved);
  assert.deepEqual(differingPixels(readPng(saved), main), { count: 0, first: null });
  // Its message box says where the picture went.
  const box = await snapPicture(user, ["key:ctrl+s"]);
  assert.notEqual(differingPixels(await frameOf(page), box).count, 0, "not the desktop's path");
  assert.notEqual(differingPixels(await frameOf(page), main).count, 0, "a message box shows");
  await context.close();
});

test("the page keeps the program's keys from the browser and leaves it the rest", async () => {
  const context = await newProfile(site.browser);
  const page = await openPage(context, site.url);
  const cases = [
    ["Tab", "Tab", {}, true], ["F1", "F1", {}, true], ["F10", "F10", {}, true],
    ["Alt", "AltLeft", { altKey: true }, true], ["h", "KeyH", { altKey: true }, true],
    [" ", "Space", {}, true], ["ArrowUp", "ArrowUp", {}, true], ["c", "KeyC", { ctrlKey: true }, true],
    ["s", "KeyS", { ctrlKey: true }, true], ["w", "KeyW", { ctrlKey: true }, false],
    ["t", "KeyT", { ctrlKey: true }, false], ["F5", "F5", {}, false], ["Escape", "Escape", {}, true],
  ];
  const kept = await page.evaluate((list) => list.map(([key, code, mods]) => {
    const event = new KeyboardEvent("keydown", { key, code, ...mods, bubbles: true, cancelable: true });
    document.getElementById("quintara").dispatchEvent(event);
    document.getElementById("quintara").dispatchEvent(new KeyboardEvent("keyup", { key, code }));
    return event.defaultPrevented;
  }), cases);
  assert.deepEqual(kept, cases.map((c) => c[3]));
  // The program's icon is the page's icon.
  assert.match(await page.locator("link[rel=icon]").getAttribute("href"), /^data:image\/png;base64,/);
  await context.close();
});
