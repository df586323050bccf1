// The web game as an installed app: its manifest and icons; the service worker that keeps the game
// so that a visit with no network plays it; and the grown-ups' settings kept in local storage
// across a reload.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import {
  errorLines,
  firstFrame,
  locate,
  overlay,
  phonePage,
  readLog,
  screenshotPath,
  serveSite,
  startBrowser,
  waitScene,
} from "./support.mjs";

let browser;
before(async () => {
  browser = await startBrowser();
});
after(async () => {
  await browser?.close();
});

// Width and height from a PNG's header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG");
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// Opens the grown-ups' corner from the title, through the gate: its answer typed on the pad.
async function openCorner(page) {
  const button = await locate(page, "GrownUpsButton");
  await page.touchscreen.tap(button.x, button.y);
  const gate = await page.waitForFunction(() => Module.ccall("cupcake_gate_answer", "string", [], []) || null);
  const answer = await gate.jsonValue();
  for (const digit of answer) {
    const at = await overlay(page, `GateDigit${digit}`);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForTimeout(100);
  }
  await page.waitForFunction(() => Module.ccall("cupcake_gate_answer", "string", [], []) === "");
}

const settings = (page) => page.evaluate(() => Module.ccall("cupcake_settings", "string", [], []));

describe("the installable web game", () => {
  test("has a manifest for a landscape full-screen app with its icons in several sizes", async () => {
    const server = await serveSite();
    try {
      const page = await phonePage(browser);
      await page.goto(server.url);
      const href = await page.getAttribute('link[rel="manifest"]', "href");
      const manifestUrl = new URL(href, server.url);
      const response = await page.request.get(manifestUrl.href);
      assert.equal(response.headers()["content-type"], "application/manifest+json");
      const manifest = await response.json();
      assert.equal(manifest.display, "fullscreen");
      assert.equal(manifest.orientation, "landscape");
      assert.ok(manifest.name && manifest.short_name && manifest.start_url);
      const sizes = manifest.icons.map((i) => i.sizes);
      for (const needed of ["192x192", "512x512"]) assert.ok(sizes.includes(needed), `no ${needed} icon`);
      assert.ok(manifest.icons.length >= 4);
      for (const icon of manifest.icons) {
        const file = await page.request.get(new URL(icon.src, manifestUrl).href);
        assert.equal(file.status(), 200, icon.src);
        assert.equal(icon.type, "image/png");
        assert.deepEqual(pngSize(await file.body()).join("x"), icon.sizes, icon.src);
      }
      await page.context().close();
    } finally {
      server.close();
    }
  });

  test("after the first visit, the game loads and plays with no network", async () => {
    const server = await serveSite();
    const page = await phonePage(browser);
    const context = page.context();
    try {
      await page.goto(server.url);
      await firstFrame(page);
      // The worker has kept every file and controls the page.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const cached = await page.evaluate(async () => {
        const names = await caches.keys();
        const cache = await caches.open(names.find((n) => n.startsWith("cupcake-")));
        return (await cache.keys()).map((r) => new URL(r.url).pathname);
      });
      const files = ["/", "/index.html", "/cupcake.js", "/cupcake.wasm", "/cupcake.data", "/cupcake-sounds.data", "/manifest.webmanifest"];
      for (const file of files)
        assert.ok(cached.includes(file), `${file} not kept: ${cached}`);
    } finally {
      // No network at all from here: the browser is offline and the server is gone.
      await context.setOffline(true);
      server.close();
    }
    await page.reload();
    await firstFrame(page);
    await waitScene(page, 0);
    // The sound files, which come after the first picture, come from the cache too.
    await page.waitForFunction(() => window.cupcakeSounds !== "loading");
    assert.equal(await page.evaluate(() => window.cupcakeSounds), "ready");
    const play = await locate(page, "Play");
    await page.touchscreen.tap(play.x, play.y);
    await waitScene(page, 1);
    await page.screenshot({ path: screenshotPath("offline-kitchen.png") });
    assert.deepEqual(errorLines(await readLog(page)), []);
    // The first touch asked for the whole screen (the browser may say no).
    assert.equal(await page.evaluate(() => window.cupcakeFullscreenAsked), true);
    await context.close();
  });

  test("the grown-ups' switches survive a reload", async () => {
    const server = await serveSite();
    try {
      const page = await phonePage(browser);
      await page.goto(server.url);
      await firstFrame(page);
      await waitScene(page, 0);
      assert.equal(await settings(page), "1 1");
      let log = await readLog(page);
      assert.equal(log.filter((l) => l.text.startsWith("player settings: none in local storage")).length, 1);

      await openCorner(page);
      const music = await locate(page, "MusicSwitch");
      await page.touchscreen.tap(music.x, music.y);
      await page.waitForFunction(() => Module.ccall("cupcake_settings", "string", [], []) === "1 0");
      await page.screenshot({ path: screenshotPath("grown-ups-corner.png") });
      const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("cupcake.settings")));
      assert.deepEqual(stored, { effects: true, music: false });

      await page.reload();
      await firstFrame(page);
      assert.equal(await settings(page), "1 0");
      log = await readLog(page);
      assert.deepEqual(log.filter((l) => l.text.startsWith("player settings")), []);
      assert.deepEqual(errorLines(log), []);
      await page.context().close();
    } finally {
      server.close();
    }
  });
});
