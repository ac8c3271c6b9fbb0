// The README's picture of the page: the Frequency Chart in Debian's headless chromium at scale 1.
// usage (from build-web/web-tests/, as the benchmark): node page_picture.mjs OUT.png
import { carryOut, env, launchChromium, openPage, serveSite } from "./harness.mjs";

const server = await serveSite(env.site);
const browser = await launchChromium();
const context = await browser.newContext({ viewport: { width: 700, height: 560 } });
const page = await openPage(context, server.url);
await carryOut(page, ["click:205,446", "click:474,377"]);  // Frequency Chart, its last draw
await page.mouse.move(0, 0);
await page.waitForTimeout(200);
await page.screenshot({ path: process.argv[2] });
await browser.close();
server.close();
