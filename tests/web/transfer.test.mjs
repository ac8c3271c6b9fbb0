// Draws in and out beside the frame: an import in the tool's words with the export back byte
// for byte, a refused import that changes nothing, the history file downloaded and restored
// (by the page and by the desktop's tool).
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { before, test } from "node:test";
import { promisify } from "node:util";

import { env, newProfile, openPage, pageMessage, privateUser, siteAndBrowser }
  from "./harness.mjs";

const run = promisify(execFile);
const pagePath = "/home/web_user/.local/share/quintara/history.sqlite3";

const site = siteAndBrowser();
let user, csv, csvFile;
before(async () => {
  user = privateUser();
  // A real-shaped history: the built-in draws less their last 100, as the tool exports them.
  const { stdout } = await run(env.history, ["export"], { env: user });
  csv = stdout.split("\n").slice(0, -101).join("\n") + "\n";
  csvFile = join(user.home, "draws.csv");
  writeFileSync(csvFile, csv);
});

async function downloaded(page, selector) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click(selector)]);
  const folder = mkdtempSync(join(user.home, "download-"));
  const path = join(folder, download.suggestedFilename());
  await download.saveAs(path);
  return { name: download.suggestedFilename(), path };
}

// Opens a file through one of the file inputs; an import or restore that is done starts the
// program again, with the words below the frame.
async function chooseFile(page, input, file, restarts) {
  const restarted = restarts ? page.waitForEvent("load") : null;
  await page.setInputFiles(input, file);
  if (restarted) {
    await restarted;
    await page.waitForFunction(() => document.body.dataset.quintara === "ready");
  } else {
    await page.waitForFunction(() => document.getElementById("quintara-message").textContent);
  }
  return pageMessage(page);
}

// The tool's words for the same file in a private user, with the page's path for its own.
async function toolSays(args, userEnv) {
  const result = await run(env.history, args, { env: userEnv, cwd: user.home })
    .catch((e) => e);
  return (result.stdout + result.stderr).replace(/^quintara-history: /, "").trim()
    .replaceAll(join(userEnv.XDG_DATA_HOME, "quintara", "history.sqlite3"), pagePath);
}

test("an import says what the tool says, and the export gives the file back byte for byte",
     async () => {
  const context = await newProfile(site.browser);
  const page = await openPage(context, site.url);
  const said = await chooseFile(page, "#quintara-import", csvFile, true);
  assert.equal(said, await toolSays(["import", "draws.csv"], privateUser()));
  assert.match(said, /^imported 929 draws, draw 1 on 1993-04-28 to draw 929 on /);
  const exported = await downloaded(page, "#quintara-export");
  assert.equal(exported.name, "quintara-draws.csv");
  assert.equal(readFileSync(exported.path, "utf8"), csv);

  // The history file itself, which the desktop's restore takes and a new profile restores.
  const file = await downloaded(page, "#quintara-download");
  assert.equal(file.name, "history.sqlite3");
  const desktop = privateUser();
  mkdirSync(desktop.XDG_RUNTIME_DIR, { recursive: true });
  await run(env.history, ["restore", file.path], { env: desktop });
  assert.equal((await run(env.history, ["export"], { env: desktop })).stdout, csv);

  const other = await newProfile(site.browser);
  const fresh = await openPage(other, site.url);
  const restored = await chooseFile(fresh, "#quintara-restore", file.path, true);
  assert.match(restored, /^restored 929 draws, draw 1 on 1993-04-28 to draw 929 on .* from history.sqlite3 into /);
  assert.equal(readFileSync((await downloaded(fresh, "#quintara-export")).path, "utf8"), csv);
  await other.close();
  await context.close();
});

test("a refused import, a refused restore and an import the storage did not keep change nothing", async () => {
  const context = await newProfile(site.browser);
  const page = await openPage(context, site.url);
  const before = readFileSync((await downloaded(page, "#quintara-export")).path, "utf8");
  // Draw 500 with a 27 in it.
  const bad = csv.split("\n").map((line, i) => (i === 500 ? line.replace(/,\d+$/, ",27") : line))
    .join("\n");
  const badFile = join(user.home, "bad.csv");
  writeFileSync(badFile, bad);
  const said = await chooseFile(page, "#quintara-import", badFile, false);
  assert.equal(said, await toolSays(["import", "bad.csv"], privateUser()));
  assert.match(said, /^bad\.csv: line 501: .*\nNothing was imported; the history is unchanged\.$/);

  const notHistory = join(user.home, "notes.sqlite3");
  writeFileSync(notHistory, "not a history file\n".repeat(50));
  const refused = await chooseFile(page, "#quintara-restore", notHistory, false);
  assert.match(refused, /notes\.sqlite3: .*\nIt cannot be restored; the history is unchanged\.$/);

  assert.equal(await page.evaluate(() => document.body.dataset.quintara), "ready");
  assert.equal(readFileSync((await downloaded(page, "#quintara-export")).path, "utf8"), before);
  assert.equal(await page.evaluate((p) => Module.FS.analyzePath(p).exists, pagePath), false);

  // A good import that the browser's storage does not keep: a new start on the old draws.
  await page.evaluate(() => {
    const real = Module.FS.syncfs;
    Module.FS.syncfs = (populate, done) =>
      populate ? real(populate, done) : setTimeout(() => done(new Error("the quota is used up")));
  });
  const unkept = await chooseFile(page, "#quintara-import", csvFile, true);
  assert.match(unkept, /^Nothing was changed: .*could not be kept .*: the quota is used up$/);
  assert.equal(readFileSync((await downloaded(page, "#quintara-export")).path, "utf8"), before);
  await context.close();
});
