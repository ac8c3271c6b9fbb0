// The page's manners beyond the tour: the resting mouse's tooltip, the title, the inactive caption
// while the page has no focus, the wheel, and ?clock=S as quintara-snap's --clock S.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { join } from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";

import {
  awaitFrame, carryOut, env, newProfile, openPage, privateUser, siteAndBrowser, snapPicture,
} from "./harness.mjs";
import { differingPixels, readPng } from "./png.cjs";

const run = promisify(execFile);

const site = siteAndBrowser();
const user = privateUser();
// Each test in a profile of its own.
async function freshPage(query) {
  const context = await newProfile(site.browser);
  const page = await openPage(context, site.url, query);
  page.on("close", () => context.close());
  return page;
}

test("the Regression Analyzer's tooltip shows where the mouse rests, and the title follows",
     async () => {
  const page = await freshPage();
  await page.locator("#quintara").focus();
  await carryOut(page, ["click:145,341"]);  // Regression Analyses
  assert.equal(await page.title(), "Regression Analyzer");
  await page.keyboard.press("ArrowUp");     // the next number, as its up button
  const before = await snapPicture(user, ["button:1001", "key:Up"]);
  assert.equal((await awaitFrame(page, before)).count, 0);
  await carryOut(page, ["move:301,114"]);   // client point (300,75)
  const resting = await snapPicture(user, ["button:1001", "key:Up", "hover:300,75"]);
  assert.notEqual(differingPixels(resting, before).count, 0, "the tip is on the picture");
  assert.equal((await awaitFrame(page, resting)).count, 0, "the tip after the mouse rests");
  await carryOut(page, ["move:310,114"]);   // a move takes it away
  assert.equal((await awaitFrame(page, before)).count, 0);
  await page.close();
});

test("without the focus every caption is inactive, and the frame is as before once it is back",
     async () => {
  const page = await freshPage();
  const main = await snapPicture(user, []);
  const source = join(user.home, "main.png"), inactive = join(user.home, "inactive.png");
  await run(env.snap, ["--clock", "43200", "-o", source], { env: user });
  // The caption between the main window's boxes (as the window manager test has it).
  await run(env.xcheck, ["inactive", source, inactive, "21,1,619,21"], { env: user });
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
  assert.equal((await awaitFrame(page, readPng(inactive))).count, 0);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
  assert.equal((await awaitFrame(page, main)).count, 0);
  await page.close();
});

test("the wheel steps the date selection one draw a notch, away is back", async () => {
  const page = await freshPage();
  await carryOut(page, ["click:205,446", "move:200,200"]);  // Frequency Chart - Select Date
  await page.mouse.wheel(0, -100);
  await page.mouse.wheel(0, -100);
  const twoBack = await snapPicture(user, ["button:1004", "click:85,327", "click:85,327"]);
  // Two notches away: two draws back, as "1 Draw Back" twice.
  const viaButton = await snapPicture(user, ["button:1004"]);
  assert.notEqual(differingPixels(twoBack, viaButton).count, 0);
  assert.equal((await awaitFrame(page, twoBack, [], [], 3000)).count, 0);
  await page.close();
});

test("?clock=S seeds the random numbers as --clock S does", async () => {
  const differing = [];
  for (const clock of ["0", "1234.5", "86399.999"]) {
    const page = await freshPage("?clock=" + clock);
    await carryOut(page, ["click:434,446"]);  // Random Numbers Generator
    const diff = await awaitFrame(page, await snapPicture(user, ["button:1009"], clock));
    if (diff.count !== 0) differing.push(`clock ${clock}: ${diff.count} pixels`);
    await page.close();
  }
  assert.deepEqual(differing, []);
  const refused = await freshPage("?clock=86400");
  assert.equal(await refused.evaluate(() => document.body.dataset.quintara), "failed");
  await refused.close();
});
