// The page's history in the browser's storage: a saved draw is there when the page opens again,
// and a file that fails the checks stops the start with the desktop's reason.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { test } from "node:test";
import { promisify } from "node:util";

import {
  awaitFrame, carryOut, env, newProfile, openPage, pageMessage, pageState, privateUser,
  siteAndBrowser, snapPicture,
} from "./harness.mjs";

const run = promisify(execFile);
const dataFolder = "/home/web_user/.local/share/quintara";

const site = siteAndBrowser();

// Enter or Change Data, one draw ahead of the last, Enter/Change Data, five numbers typed and
// Enter: a new draw saved. In quintara-snap's steps and as the page's mouse and keys.
const numbers = ["3", "9", "14", "20", "25"];
const snapSteps = ["button:1006", "click:235,327", "button:1020",
                   ...numbers.flatMap((n) => [...n].map((d) => "key:" + d).concat("key:Space")),
                   "key:Enter"];
async function enterDraw(page) {
  await carryOut(page, ["click:454,411", "click:236,366", "click:474,377"]);
  for (const n of numbers) {
    for (const digit of n) await page.keyboard.press(digit);
    await page.keyboard.press("Space");
  }
  await page.keyboard.press("Enter");
}

const kept = (page) => page.waitForFunction(() => document.body.dataset.quintaraStore === "kept");

test("a draw entered and saved is there when the page is opened again", async () => {
  const user = privateUser();
  const saved = await snapPicture(user, snapSteps);        // saves into the user's history
  const reopened = await snapPicture(user, ["button:1006"]);  // the last draw: the new one
  const { stdout: csv } = await run(env.history, ["export"], { env: user });
  assert.match(csv, /\n1030,1997-07-24,3,9,14,20,25\n$/);

  const context = await newProfile(site.browser);
  let page = await openPage(context, site.url);
  await page.locator("#quintara").focus();
  await enterDraw(page);
  assert.equal((await awaitFrame(page, saved)).count, 0, "the screen after the save");
  await kept(page);
  await page.close();

  page = await openPage(context, site.url);
  assert.equal(await pageState(page), "ready");
  await carryOut(page, ["click:454,411"]);
  assert.equal((await awaitFrame(page, reopened)).count, 0, "the new draw after a new start");
  await context.close();
});

test("a damaged history file stops the start with the reason and is left as it is", async () => {
  const context = await newProfile(site.browser);
  let page = await openPage(context, site.url);
  const damaged = "This is not a history file of quintara.\n".repeat(100);
  await page.evaluate(async ({ folder, text }) => {
    Module.FS.writeFile(folder + "/history.sqlite3", text);
    await new Promise((resolve, reject) =>
      Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
  }, { folder: dataFolder, text: damaged });
  await page.close();

  page = await openPage(context, site.url);
  assert.equal(await pageState(page), "failed");
  // The desktop's message box: the reason, then the way out (no backup yet: salvage).
  const message = await pageMessage(page);
  assert.ok(message.startsWith("The program cannot start.\n\nhistory file " + dataFolder +
                               "/history.sqlite3: the file is not an SQLite database\n\n"), message);
  assert.ok(message.includes("There is no automatic backup of it.\n"), message);
  assert.ok(message.includes("    quintara-history salvage FILE.csv\n"), message);
  const left = await page.evaluate((folder) =>
    new TextDecoder().decode(Module.FS.readFile(folder + "/history.sqlite3")), dataFolder);
  assert.equal(left, damaged);
  await context.close();
});

// The next writes of the history's folder to IndexedDB wait for release() in the page, or fail;
// restoreWrites() lets them through again.
async function interceptWrites(page, failWith) {
  await page.evaluate((failure) => {
    const real = Module.FS.syncfs;
    window.restoreWrites = () => { Module.FS.syncfs = real; };
    Module.FS.syncfs = (populate, done) => {
      if (populate) return real(populate, done);
      if (failure) return setTimeout(() => done(new Error(failure)), 0);
      window.release = () => real(false, done);
    };
  }, failWith);
}

test("a save is shown only once the browser's storage has it; a refused write saves nothing",
     async () => {
  const user = privateUser();
  const entered = await snapPicture(user, snapSteps.slice(0, -1));  // before its Enter
  const saved = await snapPicture(user, snapSteps);
  const reopened = await snapPicture(user, ["button:1006"]);

  const context = await newProfile(site.browser);
  let page = await openPage(context, site.url);
  await page.locator("#quintara").focus();
  await interceptWrites(page, null);
  await enterDraw(page);
  await page.waitForFunction(() => window.release !== undefined);
  await page.waitForTimeout(300);
  assert.equal((await awaitFrame(page, entered, [], [], 0)).count, 0, "still the entered draw");
  await page.evaluate(() => window.release());
  assert.equal((await awaitFrame(page, saved)).count, 0, "the save once written");
  await page.close();

  // Refused: the entry screen stays with its numbers under the reason, and the draw is neither in
  // the tables nor in the storage; Enter once the storage takes writes again saves it.
  const fresh = await newProfile(site.browser);
  page = await openPage(fresh, site.url);
  await page.locator("#quintara").focus();
  await interceptWrites(page, "the quota is used up");
  await enterDraw(page);
  await page.waitForFunction(() => document.body.dataset.quintaraStore === "failed");
  assert.match(await pageMessage(page), /could not be kept in this browser's storage: .*quota/);
  assert.notEqual((await awaitFrame(page, entered, [], [], 300)).count, 0, "a message box shows");
  await page.keyboard.press("Enter");
  assert.equal((await awaitFrame(page, entered)).count, 0, "the draw still entered, not saved");
  const exported = await page.evaluate(() => Module.ccall("quintara_export", "string", [], []));
  assert.doesNotMatch(exported, /\n1030,/);
  await page.evaluate(() => window.restoreWrites());
  await page.keyboard.press("Enter");
  assert.equal((await awaitFrame(page, saved)).count, 0, "saved at the second try");
  await kept(page);
  await page.close();

  page = await openPage(fresh, site.url);
  await carryOut(page, ["click:454,411"]);
  assert.equal((await awaitFrame(page, reopened)).count, 0, "the draw after a new start");
  await context.close();
  await fresh.close();
});
