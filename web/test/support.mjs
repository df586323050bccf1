// What the browser tests share: a static server for build-web/site on 127.0.0.1, Debian's chromium
// started headless through playwright-core, a phone-shaped page, and readers of the game's log
// (the page's window.cupcakeLog: "<seconds> <scene> <text>", as on the desktop).
import { execFileSync } from "node:child_process";
import { createReadStream, existsSync, mkdirSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, "../..");
// The folder under test: the web build, or another copy of it (CUPCAKE_WEB_SITE).
export const site = resolve(process.env.CUPCAKE_WEB_SITE ?? join(root, "build-web/site"));
export const screens = join(root, "build-web/screens");

// A landscape phone: CSS pixels, density 2, touch.
export const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};

// Serves the site folder; resolves to { url, close }.
export function serveSite() {
  if (!existsSync(join(site, "cupcake.wasm"))) throw new Error(`no web build in ${site}: run web/build`);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = normalize(join(site, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
    createReadStream(file).pipe(response);
  });
  return new Promise((done) => {
    server.listen(0, "127.0.0.1", () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/`,
        // Stops serving at once: open connections are cut too, so nothing more comes from here.
        close: () => {
          server.close();
          server.closeAllConnections?.();
        },
      });
    });
  });
}

// Debian's chromium from PATH (never a downloaded browser), headless, software WebGL.
export function startBrowser() {
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  return chromium.launch({
    executablePath,
    headless: true,
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// A fresh phone page that keeps what the page printed to its console.
export async function phonePage(browser, options = {}) {
  const context = await browser.newContext({ ...phone, ...options });
  const page = await context.newPage();
  page.consoleLines = [];
  page.on("console", (m) => page.consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => page.consoleLines.push(`pageerror: ${e.message}`));
  return page;
}

// The page's log so far as {seconds, scene, text}.
export async function readLog(page) {
  const lines = await page.evaluate(() => window.cupcakeLog.slice());
  return lines.map(parseLine);
}

export function parseLine(line) {
  const m = /^(-?\d+\.\d{3}) (-?\d+) (.*)$/.exec(line);
  if (!m) throw new Error(`log line not in the "<seconds> <scene> <text>" form: ${JSON.stringify(line)}`);
  return { seconds: Number(m[1]), scene: Number(m[2]), text: m[3] };
}

export function errorLines(log) {
  return log.filter((l) => l.text.startsWith("error:"));
}

// Waits until the game has drawn its first picture; returns its time in ms since navigation start.
// A page that stops first fails at once, with what it printed.
export async function firstFrame(page, timeout = 15000) {
  let failed;
  const stopped = new Promise((_, reject) => {
    failed = (e) => reject(new Error(`the page failed before its first frame: ${e.message}\n${page.consoleLines.slice(-10).join("\n")}`));
    page.once("pageerror", failed);
  });
  try {
    await Promise.race([
      page.waitForFunction(() => window.cupcakeFirstFrame !== undefined || window.cupcakeExit, null, { timeout }),
      stopped,
    ]);
  } finally {
    page.off("pageerror", failed);
  }
  const exit = await page.evaluate(() => window.cupcakeExit);
  if (exit) throw new Error(`the game stopped before its first frame: ${JSON.stringify(exit)}`);
  return page.evaluate(() => window.cupcakeFirstFrame);
}

// The current scene number, from the engine itself (-1 before the first frame).
export function currentScene(page) {
  return page.evaluate(() => (window.Module && Module._cupcake_scene ? Module._cupcake_scene() : -1));
}

// Waits until the engine shows that scene.
export async function waitScene(page, scene, timeout = 20000) {
  await page.waitForFunction((n) => Module._cupcake_scene && Module._cupcake_scene() === n, scene, { timeout });
}

// CSS pixel point of the named object on the page, once a press there would reach it.
export async function locate(page, name, timeout = 20000) {
  const handle = await page.waitForFunction(
    (n) => {
      const text = Module.ccall("cupcake_locate", "string", ["string"], [n]);
      return text ? text.split(" ").map(Number) : null;
    },
    name,
    { timeout },
  );
  const [x, y] = await handle.jsonValue();
  return { x, y };
}

export function screenshotPath(name) {
  mkdirSync(screens, { recursive: true });
  return join(screens, name);
}

// The CSS point of what the platform draws over the game by that name, once it takes presses.
export async function overlay(page, name) {
  const handle = await page.waitForFunction(
    (n) => {
      const text = Module.ccall("cupcake_overlay", "string", ["string"], [n]);
      return text ? text.split(" ").map(Number) : null;
    },
    name,
    { timeout: 10000 },
  );
  const [x, y] = await handle.jsonValue();
  return { x, y };
}
