// The browser build end to end in headless Chromium: console lines, the lit pipe, the drawing
// modes, pausing, drags, a resized canvas, an input storm, a soak and a hidden extension.
// Usage: node page-tests.mjs URL [--only NAME] [--soak-cycles N]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {hideExtension, openPage, startBrowser} from './page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const [url, ...options] = process.argv.slice(2);
const option = (name, fallback) => {
  const at = options.indexOf(name);
  return at < 0 ? fallback : options[at + 1];
};
const only = option('--only', null);
const soakCycles = Number(option('--soak-cycles', 3));
// A case that hangs fails instead; no case waits for time, only for lines and frames.
const caseLimitMs = 60000 + soakCycles * 15000;

const cycleFrames = 300;
const startLines = [
  'fitst point: (4, -3, 0)',
  'last point: (-1.00001, 3.00001, 9.72043e-05)',
  'Video card supports GL_ARB_vertex_buffer_object.',
  'Video card supports GLSL.',
  '[WARNING] Video card does NOT support GL_ARB_explicit_uniform_location.',
  'window resized: 600 x 600',
];
const cycleLine = /^(BUFFER SIZE: 727200 bytes|CASE [12]: [0-9.e+-]+ ms)$/;
// What Emscripten raises when Escape ends the program, as it ends every program.
const exitError = /ExitStatus|Program terminated with exit\(0\)/;

// The overlay's pixels, drawn from the committed font table: x, y from the bottom-left.
function overlayPixels() {
  const table = fs.readFileSync(path.join(root, 'src/app/Font8x13.cpp'), 'utf8');
  const glyphs = [...table.matchAll(/\{((?:0x[0-9a-f]{2}, ){12}0x[0-9a-f]{2})\}/g)].map((m) =>
    m[1].split(', ').map((row) => parseInt(row, 16)));
  assert.equal(glyphs.length, 95);
  const text = 'Press D to change drawing mode.';
  const pixels = [];
  [...text].forEach((character, index) => {
    const rows = glyphs[character.charCodeAt(0) - 32];
    rows.forEach((bits, row) => {
      for (let column = 0; column < 8; ++column) {
        if (bits & (0x80 >> column)) {
          const [x, y] = [1 + 8 * index + column, 1 - 2 + 12 - row];
          if (y >= 0) {
            pixels.push(`${x},${y}`);
          }
        }
      }
    });
  });
  return pixels.sort();
}

const sorted = (list) => [...list].sort();

async function pausedPage(browser) {
  const demo = await openPage(browser, url);
  await demo.frames(20);
  await demo.press('Space');
  await demo.line((line) => line === 'SPACE: 1');
  return demo;
}

const cases = {
  async startLinesAndLitPipe(browser) {
    const demo = await openPage(browser, url);
    const picture = await demo.picture(60);
    assert.deepEqual(demo.lines.slice(0, startLines.length), startLines);
    assert.equal(picture.width, 600);
    assert.equal(picture.height, 600);
    // Lit per fragment: a broad yellow tube with highlights and shaded sides.
    assert.ok(picture.counts.litPipe > 5000, JSON.stringify(picture.counts));
    assert.ok(picture.counts.highlight > 100, JSON.stringify(picture.counts));
    assert.ok(picture.counts.shade > 100, JSON.stringify(picture.counts));
    assert.deepEqual(sorted(picture.corner), overlayPixels());
    assert.deepEqual(demo.errors, []);
    await demo.close();
  },

  async dCyclesFillWireframeAndPoints(browser) {
    const demo = await pausedPage(browser);
    const fill = await demo.picture();
    const modes = [];
    for (let i = 0; i < 3; ++i) {
      await demo.press('d');
      modes.push(await demo.picture());
    }
    const [wireframe, points, fillAgain] = modes;
    const pipe = (p) => p.counts.litPipe;
    // The wireframe leaves gaps, the points more; the path shows through both.
    assert.ok(pipe(fill) > pipe(wireframe) && pipe(wireframe) > pipe(points) && pipe(points) > 0,
      JSON.stringify(modes.map((m) => m.counts)));
    assert.ok(points.counts.cyan > fill.counts.cyan);
    assert.equal(fillAgain.hash, fill.hash);
    assert.deepEqual(sorted(points.corner), overlayPixels());
    await demo.close();
  },

  async spacePausesAndResumes(browser) {
    const demo = await pausedPage(browser);
    const first = await demo.picture();
    const second = await demo.picture(3);
    assert.equal(second.hash, first.hash);
    await demo.press('Space');
    await demo.line((line) => line === 'SPACE: 0');
    const grown = await demo.picture(3);
    assert.notEqual(grown.hash, second.hash);
    await demo.close();
  },

  async dragsTurnAndMoveTheCamera(browser) {
    const demo = await pausedPage(browser);
    const before = await demo.picture();
    await demo.drag('left', 300, 300, 40, 25);
    const turned = await demo.picture();
    assert.notEqual(turned.hash, before.hash);
    // Up is farther: the pipe covers less of the canvas.
    await demo.drag('right', 300, 300, 0, -30);
    const farther = await demo.picture();
    assert.ok(farther.counts.litPipe < turned.counts.litPipe * 0.8,
      `${farther.counts.litPipe} after ${turned.counts.litPipe}`);
    await demo.close();
  },

  async resizedCanvasKeepsTheOverlayInItsCorner(browser) {
    const demo = await openPage(browser, url);
    await demo.frames(60);
    await demo.page.evaluate(() => Module.setCanvasSize(400, 300));
    await demo.line((line) => line === 'window resized: 400 x 300');
    const picture = await demo.picture();
    assert.equal(picture.width, 400);
    assert.equal(picture.height, 300);
    assert.deepEqual(sorted(picture.corner), overlayPixels());
    assert.ok(picture.counts.litPipe > 1000, JSON.stringify(picture.counts));
    await demo.close();
  },

  async inputStormLeavesTheProgramRunning(browser) {
    const demo = await openPage(browser, url);
    const box = await demo.canvasBox();
    let seed = 7;
    const random = (n) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % n;
    };
    const keys = ['d', 'D', 'Space', 'a', 'x', 'Enter', 'ArrowLeft'];
    let spaces = 0;
    const held = new Set();
    for (let i = 0; i < 1500; ++i) {
      const x = box.x + random(600);
      const y = box.y + random(600);
      switch (random(5)) {
        case 0: {
          const key = keys[random(keys.length)];
          spaces += key === 'Space';
          await demo.page.keyboard.press(key);
          break;
        }
        case 1:
        case 2: {
          // A press of a held button, or a release of a free one, is not an event a mouse makes.
          const button = random(2) ? 'left' : 'right';
          if (held.has(button)) {
            await demo.page.mouse.up({button});
            held.delete(button);
          } else {
            await demo.page.mouse.down({button});
            held.add(button);
          }
          break;
        }
        default:
          await demo.page.mouse.move(x, y);
      }
    }
    for (const button of held) {
      await demo.page.mouse.up({button});
    }
    await demo.frames(5);
    const spaceLines = demo.lines.filter((line) => line.startsWith('SPACE: '));
    assert.equal(spaceLines.length, spaces);
    spaceLines.forEach((line, i) => assert.equal(line, `SPACE: ${i % 2 ? 0 : 1}`));
    const others = demo.lines.slice(startLines.length).filter((line) =>
      !line.startsWith('SPACE: ') && !cycleLine.test(line));
    assert.deepEqual(others, []);
    assert.deepEqual(demo.errors, []);
    await demo.close();
  },

  async soakKeepsTheHeapsFlat(browser) {
    const demo = await openPage(browser, url);
    const settled = () => demo.page.evaluate(() => {
      window.gc();
      return {js: performance.memory.usedJSHeapSize, wasm: Module.HEAP8.length};
    });
    // Measured at the same point of each cycle: once its last frame has drawn.
    const measures = [];
    for (let cycle = 1; cycle <= soakCycles; ++cycle) {
      const cycleEnd = (line) =>
        line.startsWith('CASE 2: ') &&
        demo.lines.filter((printed) => printed.startsWith('CASE 2: ')).length >= cycle;
      await demo.line(cycleEnd);
      measures.push(await settled());
    }
    const cycleLines = demo.lines.filter((line) => cycleLine.test(line));
    assert.equal(cycleLines.length, 3 * soakCycles);
    assert.equal(cycleLines[0], 'BUFFER SIZE: 727200 bytes');
    const [first, last] = [measures[0], measures[measures.length - 1]];
    assert.equal(last.wasm, first.wasm, JSON.stringify(measures));
    // The collector leaves some garbage either way; a leak of a frame's worth grows by cycles.
    assert.ok(last.js < first.js + 512 * 1024, JSON.stringify(measures));
    assert.deepEqual(demo.errors, []);
    console.log(`  ${soakCycles} cycles of ${cycleFrames} frames: ${JSON.stringify(measures)}`);
    await demo.close();
  },

  async hiddenIndexExtensionWarnsAndDrawsThePath(browser) {
    const demo = await openPage(browser, url, {beforeLoad: hideExtension('OES_element_index_uint')});
    const picture = await demo.picture(30);
    assert.deepEqual(demo.lines.slice(0, startLines.length), [
      ...startLines.slice(0, 2),
      '[WARNING] Video card does NOT support GL_ARB_vertex_buffer_object.',
      ...startLines.slice(3),
    ]);
    assert.equal(picture.counts.litPipe, 0);
    assert.ok(picture.counts.orange > 0 && picture.counts.cyan > 0, JSON.stringify(picture.counts));
    assert.deepEqual(sorted(picture.corner), overlayPixels());
    assert.deepEqual(demo.errors, []);
    await demo.close();
  },

  async hiddenPolygonModeDrawsTheWireframeFromEdges(browser) {
    const demo = await openPage(browser, url, {beforeLoad: hideExtension('WEBGL_polygon_mode')});
    await demo.frames(20);
    await demo.press('Space');
    const fill = await demo.picture();
    await demo.press('d');
    const wireframe = await demo.picture();
    assert.ok(wireframe.counts.litPipe > 0.2 * fill.counts.litPipe, JSON.stringify(wireframe.counts));
    assert.ok(wireframe.counts.litPipe < fill.counts.litPipe, JSON.stringify(wireframe.counts));
    assert.deepEqual(demo.errors, []);
    await demo.close();
  },

  async escapeStopsTheLoopAndSaysSo(browser) {
    const demo = await openPage(browser, url);
    await demo.frames(5);
    await demo.press('Escape');
    await demo.line((line) => line.startsWith('ESCAPE: the program has stopped'));
    const stoppedAt = await demo.page.evaluate(() => window.framesDrawn);
    // The page's own frames go on: ten of them span several of the demo's timer ticks.
    await demo.page.evaluate(() => new Promise((resolve) => {
      let left = 10;
      const tick = () => (--left === 0 ? resolve() : requestAnimationFrame(tick));
      requestAnimationFrame(tick);
    }));
    assert.equal(await demo.page.evaluate(() => window.framesDrawn), stoppedAt);
    assert.deepEqual(demo.errors.filter((error) => !exitError.test(error)), []);
    await demo.close();
  },
};

const {browser, close} = await startBrowser();
let failed = 0;
try {
  for (const [name, run] of Object.entries(cases)) {
    if (only && name !== only) {
      continue;
    }
    const started = Date.now();
    let timer;
    try {
      await Promise.race([
        run(browser),
        new Promise((_, reject) => {
          timer = setTimeout(() => reject(new Error(`no result in ${caseLimitMs} ms`)), caseLimitMs);
        }),
      ]);
      console.log(`PASS ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${name}: ${error.stack ?? error}`);
    } finally {
      clearTimeout(timer);
    }
  }
} finally {
  await close();
}
process.exit(failed === 0 ? 0 : 1);
