// What the page's tests share: the site served on 127.0.0.1, Debian's chromium through
// playwright-core, the frame read off the canvas, and quintara-snap's pictures to compare with.
import { execFileSync, execFile } from "node:child_process";
import { createReadStream, existsSync, mkdtempSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { after, before } from "node:test";
import { promisify } from "node:util";
import { chromium } from "playwright-core";

import { differingPixels, readPng } from "./png.cjs";

const run = promisify(execFile);

export const env = {
  site: process.env.QUINTARA_SITE,      // build-web/site
  snap: process.env.QUINTARA_SNAP,      // build/tools/quintara-snap
  xcheck: process.env.QUINTARA_XCHECK,  // build/tests/quintara-xcheck
  history: process.env.QUINTARA_HISTORY_TOOL,  // build/tools/quintara-history
  goldens: process.env.QUINTARA_GOLDEN_DIR,
};

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".png": "image/png" };

// The site folder over HTTP on a free port of 127.0.0.1; resolves to its base URL. `isolated`
// makes the page cross-origin isolated, whose clock counts in finer steps (the benchmark's).
export function serveSite(folder, { isolated = false } = {}) {
  const isolation = isolated ? { "Cross-Origin-Opener-Policy": "same-origin",
                                 "Cross-Origin-Embedder-Policy": "require-corp" } : {};
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(folder, path.endsWith("/") ? path + "index.html" : path);
    if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream",
                              "Cache-Control": "no-store", ...isolation });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () =>
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() }));
  });
}

// The chromium on PATH (QUINTARA_CHROMIUM overrides); never a browser of playwright's own.
// `extra`: more of its command line options.
export function launchChromium(extra = []) {
  const executablePath = process.env.QUINTARA_CHROMIUM ||
    execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  return chromium.launch({
    executablePath,
    headless: true,
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run", "--disable-quic", ...extra],
  });
}

// A new profile (its own IndexedDB) with a window that shows the frame at scale 2.
// The site served and a browser for the tests of one file: started before them, closed after.
export function siteAndBrowser() {
  const held = {};
  before(async () => {
    held.server = await serveSite(env.site);
    held.browser = await launchChromium();
  });
  after(async () => {
    await held.browser?.close();
    held.server?.close();
  });
  return { get url() { return held.server.url; }, get browser() { return held.browser; } };
}

export async function newProfile(browser) {
  return browser.newContext({ viewport: { width: 1400, height: 1060 } });
}

// Opens the page and waits until the program is ready, failed or ended. A tab of the profile
// closed just before may not have let go of its lock yet: "elsewhere" is waited out unless the
// caller expects it.
export async function openPage(context, url, query = "?clock=43200", { elsewhere = false } = {}) {
  const page = await context.newPage();
  page.on("pageerror", (error) => console.error("page error:", error.message));
  await page.goto(url + query);
  for (let tries = 0; ; ++tries) {
    await page.waitForFunction(() => ["ready", "elsewhere", "failed", "ended"]
      .includes(document.body.dataset.quintara), null, { timeout: 30000 });
    if (elsewhere || tries === 50 || (await pageState(page)) !== "elsewhere") return page;
    await page.waitForTimeout(100);
    await page.reload();
  }
}

export const pageState = (page) => page.evaluate(() => document.body.dataset.quintara);
export const pageMessage = (page) =>
  page.evaluate(() => document.getElementById("quintara-message").textContent);

// The 640 x 480 frame as the canvas holds it.
export async function frameOf(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("quintara");
    const bytes = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return { width: 640, height: 480, rgba: Buffer.from(base64, "base64") };
}

// Waits until the frame equals the picture (outside the masks); the last difference if it never
// does within the time.
export async function awaitFrame(page, picture, masks = [], unmasks = [], ms = 5000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const diff = differingPixels(await frameOf(page), picture, masks, unmasks);
    if (diff.count === 0 || Date.now() > deadline) return diff;
    await page.waitForTimeout(25);
  }
}

// A frame point as the page shows it: the middle of its pixel at the canvas's scale.
async function pagePoint(page, x, y) {
  const box = await page.locator("#quintara").boundingBox();
  const scale = box.width / 640;
  return [box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale];
}

// The tour's pointer actions: move:X,Y and click:X,Y in frame pixels.
export async function carryOut(page, actions) {
  for (const action of actions) {
    const [kind, xy] = action.split(":");
    const [x, y] = xy.split(",").map(Number);
    const [px, py] = await pagePoint(page, x, y);
    await page.mouse.move(px, py);
    if (kind === "click") {
      await page.mouse.down();
      await page.mouse.up();
    }
  }
}

// Folders of a private user for the desktop tools, so no history of the machine's user counts.
export function privateUser() {
  const home = mkdtempSync(join(tmpdir(), "quintara-web-"));
  return { ...process.env, HOME: home, XDG_DATA_HOME: join(home, "data"),
           XDG_RUNTIME_DIR: join(home, "run"), home };
}

// quintara-snap's picture after the steps, at the clock the page is given.
export async function snapPicture(user, steps, clock = "43200") {
  const out = join(user.home, `snap-${Math.random().toString(36).slice(2)}.png`);
  await run(env.snap, ["--clock", clock, "-o", out, ...steps], { env: user });
  return readPng(out);
}

export const golden = (name) => readPng(join(env.goldens, name + ".png"));
