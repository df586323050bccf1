// The web build in a real browser (Debian's chromium, headless, phone viewport with touch): the
// built-in player plays the game through; real taps, drags, clicks, the back gesture and Escape
// drive it; an upright phone sees the turn-the-phone picture; a lost WebGL context comes back; bad
// page parameters and a missing data file stop with one clear line (missing sounds only silence it).
// Screenshots and the measured figures go to build-web/screens/.
import assert from "node:assert/strict";
import { statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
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
  site,
  startBrowser,
  waitScene,
} from "./support.mjs";

// Engine frames per display frame in the autoplay run: the game's fixed 1/60 s step either way,
// only sooner.
const SPEED = Number(process.env.CUPCAKE_WEB_SPEED ?? 4);
const figures = {};

let server, browser;
before(async () => {
  server = await serveSite();
  browser = await startBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
  writeFileSync(screenshotPath("figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log(`web figures: ${JSON.stringify(figures)}`);
});

describe("the web build", () => {
  test("fits the download budget: script, wasm and packed data under 4 MB", () => {
    const sizes = Object.fromEntries(
      ["cupcake.js", "cupcake.wasm", "cupcake.data", "cupcake-sounds.data"].map((f) => [f, statSync(join(site, f)).size]),
    );
    figures.bytes = { ...sizes, total: Object.values(sizes).reduce((a, b) => a + b, 0) };
    assert.ok(figures.bytes.total < 4 * 1024 * 1024, `too big: ${JSON.stringify(figures.bytes)}`);
  });

  test("taps, clicks, the back gesture and Escape drive the game", async () => {
    const page = await phonePage(browser);
    await page.goto(server.url);
    figures.firstFrameMs = Math.round(await firstFrame(page));
    await waitScene(page, 0);
    await page.screenshot({ path: screenshotPath("title.png") });
    // Engine frames a second at the game's own pace, for the record (the display sets it).
    const [frames0, time0] = await page.evaluate(() => [Module._cupcake_frames(), performance.now()]);
    await page.waitForTimeout(2000);
    const [frames1, time1] = await page.evaluate(() => [Module._cupcake_frames(), performance.now()]);
    figures.framesPerSecond = Math.round(((frames1 - frames0) / (time1 - time0)) * 10000) / 10;

    // Browsers usually keep sound off until the first touch; whether this one does depends on its
    // autoplay policy, so it is only recorded. The touch below must leave it running either way.
    const audioStates = await page.evaluate(() => window.cupcakeAudio.map((c) => c.state));
    assert.equal(audioStates.length, 1);
    figures.audioBeforeFirstTouch = audioStates[0];

    // A finger on the play button: the kitchen.
    const play = await locate(page, "Play");
    await page.touchscreen.tap(play.x, play.y);
    await waitScene(page, 1);
    await page.waitForFunction(() => window.cupcakeAudio.every((c) => c.state === "running"));
    // The sound files, fetched after the first picture, have been laid out.
    await page.waitForFunction(() => window.cupcakeSounds !== "loading");
    assert.equal(await page.evaluate(() => window.cupcakeSounds), "ready");
    await page.screenshot({ path: screenshotPath("kitchen-after-tap.png") });

    // The browser's back gesture steps back a scene and the page stays.
    await page.evaluate(() => history.back());
    await waitScene(page, 0);
    assert.equal(new URL(page.url()).pathname, "/");

    // The mouse works as well, and Escape is the back key too.
    const again = await locate(page, "Play");
    await page.mouse.click(again.x, again.y);
    await waitScene(page, 1);
    await page.keyboard.press("Escape");
    await waitScene(page, 0);

    // The sound button in the corner mutes and unmutes, and the game does not see those taps.
    const soundButton = () =>
      page.evaluate(() => Module.ccall("cupcake_sound_button", "string", [], []).split(" ").map(Number));
    const [sx, sy, mutedBefore] = await soundButton();
    assert.equal(mutedBefore, 0);
    await page.touchscreen.tap(sx, sy);
    await page.waitForFunction(() => Module.ccall("cupcake_sound_button", "string", [], []).endsWith(" 1"));
    await page.touchscreen.tap(sx, sy);
    await page.waitForFunction(() => Module.ccall("cupcake_sound_button", "string", [], []).endsWith(" 0"));
    assert.equal(await page.evaluate(() => Module._cupcake_scene()), 0);

    // A second finger while the first is down is not the pointer.
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    const far = { x: 20, y: 20, id: 1 };
    const onPlay = { x: play.x, y: play.y, id: 2 };
    await touch("touchStart", [far]);
    await touch("touchStart", [far, onPlay]);
    await touch("touchEnd", [far]);
    await touch("touchEnd", []);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => Module._cupcake_scene()), 0, "the second finger pressed Play");

    // Back on the title, the back key ends the game: the page offers to play again.
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => window.cupcakeExit);
    assert.deepEqual(await page.evaluate(() => window.cupcakeExit), { status: 0, message: "" });
    assert.ok(await page.isVisible("#replay"));

    const log = await readLog(page);
    assert.deepEqual(errorLines(log), []);
    await page.context().close();
  });

  test("a link waits behind the parental gate: a wrong answer locks it, the right one opens it", async () => {
    const page = await phonePage(browser);
    await page.goto(`${server.url}?speed=4`);
    await firstFrame(page);
    await waitScene(page, 0);
    await page.evaluate(() => {
      window.openedLinks = [];
      window.open = (url) => {
        window.openedLinks.push(url);
        return null;
      };
    });
    const answer = () => page.evaluate(() => Module.ccall("cupcake_gate_answer", "string", [], []));
    const type = async (digits) => {
      for (const d of digits) {
        const at = await overlay(page, `GateDigit${d}`);
        await page.touchscreen.tap(at.x, at.y);
        await page.waitForTimeout(100);
      }
    };
    const askForThePage = async () => {
      const privacy = await locate(page, "Privacy");
      await page.touchscreen.tap(privacy.x, privacy.y);
    };

    await askForThePage();
    await page.waitForFunction(() => Module.ccall("cupcake_gate_answer", "string", [], []) !== "");
    await page.screenshot({ path: screenshotPath("gate.png") });
    const first = await answer();
    await type(first === "10" ? "11" : "10");
    assert.equal(await answer(), "", "a wrong answer closes the gate");
    await askForThePage();
    await page.waitForTimeout(300);
    assert.equal(await answer(), "", "and it stays shut for a while");

    // Ten seconds of game time later it opens again, with the same or a new question.
    const until = Date.now() + 30000;
    while ((await answer()) === "") {
      assert.ok(Date.now() < until, "the gate never opened again");
      await page.waitForTimeout(1000);
      await askForThePage();
      await page.waitForTimeout(200);
    }
    await type(await answer());
    await page.waitForFunction(() => window.openedLinks.length === 1);
    assert.match(await page.evaluate(() => window.openedLinks[0]), /^https:\/\/.*privacy/);
    assert.equal(await page.evaluate(() => Module._cupcake_scene()), 0, "the grown-up's taps are not the game's");
    assert.deepEqual(errorLines(await readLog(page)), []);
    await page.context().close();
  });

  test("a finger drags an ingredient, which follows it and goes back when let go", async () => {
    const page = await phonePage(browser);
    await page.goto(server.url + "?scene=1");
    await firstFrame(page);
    const start = await locate(page, "Floor");
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    const frames = () => page.evaluate(() => Module._cupcake_frames());
    const nextFrames = async (n) => {
      const now = await frames();
      await page.waitForFunction((f) => Module._cupcake_frames() >= f, now + n);
    };
    await touch("touchStart", [{ x: start.x, y: start.y, id: 7 }]);
    await nextFrames(2);
    for (let i = 1; i <= 5; ++i) {
      await touch("touchMove", [{ x: start.x - 8 * i, y: start.y - 6 * i, id: 7 }]);
      await nextFrames(1);
    }
    await nextFrames(2);
    const held = await locate(page, "Floor");
    assert.ok(Math.abs(held.x - (start.x - 40)) < 2 && Math.abs(held.y - (start.y - 30)) < 2,
      `held at ${JSON.stringify(held)}, finger at ${start.x - 40},${start.y - 30}`);
    await touch("touchEnd", []);
    await nextFrames(3);
    const back = await locate(page, "Floor");
    assert.ok(Math.abs(back.x - start.x) < 1 && Math.abs(back.y - start.y) < 1, `let go at ${JSON.stringify(back)}`);
    assert.deepEqual(errorLines(await readLog(page)), []);
    await page.context().close();
  });

  test("asks to turn the phone while it is held upright, and waits", async () => {
    const page = await phonePage(browser, { viewport: { width: 390, height: 844 } });
    await page.goto(server.url);
    await firstFrame(page);
    assert.ok(await page.isVisible("#turn"), "no turn-the-phone picture on an upright phone");
    await page.screenshot({ path: screenshotPath("upright.png") });
    // The game waits: no engine frame runs, and touches are not the game's.
    await page.touchscreen.tap(195, 600);
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => Module._cupcake_frames()), 0, "the game ran while upright");

    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => getComputedStyle(document.querySelector("#turn")).display === "none");
    const turned = await locate(page, "Play");
    await page.touchscreen.tap(turned.x, turned.y);
    await waitScene(page, 1);
    await page.context().close();
  });

  test("a WebGL context the browser takes away comes back with the whole picture", async () => {
    const page = await phonePage(browser);
    await page.goto(server.url);
    await firstFrame(page);
    await page.waitForTimeout(500);
    const before = await page.screenshot();
    await page.evaluate(() => {
      window.loseContext = document.querySelector("#canvas").getContext("webgl").getExtension("WEBGL_lose_context");
      window.loseContext.loseContext();
    });
    await page.waitForTimeout(200);
    await page.evaluate(() => window.loseContext.restoreContext());
    const frames = await page.evaluate(() => Module._cupcake_frames());
    await page.waitForFunction((n) => Module._cupcake_frames() > n + 10, frames);
    const restored = await page.screenshot({ path: screenshotPath("context-restored.png") });
    // The art is back: a flat or half-drawn screen makes a far smaller picture file.
    assert.ok(restored.length > before.length / 2, `${restored.length} bytes after, ${before.length} before`);
    assert.deepEqual(errorLines(await readLog(page)), []);
    assert.ok(!page.consoleLines.some((l) => l.includes("cupcake: cannot")), page.consoleLines.join("\n"));
    await page.context().close();
  });

  test("a bad page parameter stops with one line naming it", async () => {
    const page = await phonePage(browser);
    await page.goto(server.url + "?scene=9");
    await page.waitForFunction(() => window.cupcakeExit);
    const exit = await page.evaluate(() => window.cupcakeExit);
    assert.deepEqual(exit, { status: 2, message: 'scene: expected a scene number 0 to 6, got "9"' });
    assert.ok(await page.isVisible("#replay"));
    await page.context().close();
  });

  test("a data file that does not come: the game's stops the start with one line, the sounds' leaves it silent", async () => {
    const cases = [
      { file: "cupcake.data", stops: true },
      { file: "cupcake-sounds.data", stops: false },
    ];
    for (const c of cases) {
      const page = await phonePage(browser);
      await page.route(`**/${c.file}`, (route) => route.fulfill({ status: 404, body: "" }));
      await page.goto(server.url);
      if (c.stops) {
        await page.waitForFunction(() => window.cupcakeExit);
        const exit = await page.evaluate(() => window.cupcakeExit);
        assert.deepEqual(exit, { status: 2, message: "cannot read the game's data: cupcake.data: 404 Not Found" });
        assert.ok(await page.isVisible("#replay"));
      } else {
        await firstFrame(page);
        await page.waitForFunction(() => window.cupcakeSounds !== "loading");
        assert.equal(await page.evaluate(() => window.cupcakeSounds), "failed");
        const messages = await page.evaluate(() => window.cupcakeMessages);
        assert.ok(messages.includes("cupcake: no sound: cupcake-sounds.data: 404 Not Found"), messages.join("\n"));
        // The game goes on without sound.
        const play = await locate(page, "Play");
        await page.touchscreen.tap(play.x, play.y);
        await waitScene(page, 1);
        assert.deepEqual(errorLines(await readLog(page)), []);
      }
      await page.context().close();
    }
  });

  test("the built-in player plays the game through, every scene logged, no error line", async () => {
    const page = await phonePage(browser);
    const started = Date.now();
    await page.goto(`${server.url}?autoplay=1&speed=${SPEED}`);
    await firstFrame(page);
    // Follow the run: a screenshot as each scene comes in, until the page says the run ended.
    const shot = new Set();
    let exit;
    for (;;) {
      exit = await page.evaluate(() => window.cupcakeExit);
      const scene = await page.evaluate(() => Module._cupcake_scene());
      if (!shot.has(scene)) {
        shot.add(scene);
        await page.screenshot({ path: screenshotPath(`autoplay-scene-${scene}.png`) });
      }
      if (exit) break;
      assert.ok(Date.now() - started < 150000, "the autoplay run took over 150 s");
      await page.waitForTimeout(200);
    }
    await page.screenshot({ path: screenshotPath("autoplay-end.png") });
    figures.autoplaySeconds = Math.round((Date.now() - started) / 100) / 10;
    const log = await readLog(page);
    writeFileSync(screenshotPath("autoplay.log"), log.map((l) => `${l.seconds.toFixed(3)} ${l.scene} ${l.text}`).join("\n") + "\n");
    figures.gameSeconds = log.at(-1)?.seconds;
    assert.deepEqual(exit, { status: 0, message: "" }, page.consoleLines.slice(-20).join("\n"));
    assert.deepEqual(errorLines(log), []);
    // Every scene entered in order, each one finished by the next one's start, and the last by "done".
    const entered = log.filter((l) => /^autoplay: scene \d$/.test(l.text)).map((l) => Number(l.text.at(-1)));
    assert.deepEqual(entered, [0, 1, 2, 3, 4, 5, 6]);
    assert.equal(log.at(-1).text, "autoplay: done");
    await page.context().close();
  });
});
