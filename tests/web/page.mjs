// The demo's page in headless Chromium: start the browser, open the page, read its console, wait
// for the program's own frames and read what they drew.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// WebGL through SwiftShader, the one headless GL that works here; as root Chromium needs
// --no-sandbox. The garbage collector is exposed so a soak can measure a settled heap.
const chromiumFlags = [
  '--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--no-sandbox', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--js-flags=--expose-gc',
];

export async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tubesweep-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [...chromiumFlags, `--user-data-dir=${profile}`],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Installed on the page once it has loaded: the frames the program draws are counted after each
// display callback, and a frame can be read right after the program drew it, before the page
// shows it, so what is read is exactly that frame.
function installFrameHook() {
  window.framesDrawn = 0;
  window.frameWaiters = [];
  const read = () => {
    const gl = Module.ctx;
    const width = gl.drawingBufferWidth;
    const height = gl.drawingBufferHeight;
    const pixels = new Uint8Array(width * height * 4);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    return {width, height, pixels};
  };
  Module.postMainLoop = () => {
    ++window.framesDrawn;
    window.frameWaiters = window.frameWaiters.filter((waiter) => {
      if (window.framesDrawn < waiter.at) {
        return true;
      }
      waiter.resolve(waiter.summarise ? summarise(read()) : window.framesDrawn);
      return false;
    });
  };
  // What the tests compare: a hash of every pixel, the count of each colour the demo draws, and
  // the white pixels of the overlay's corner (x, y from the bottom-left).
  const summarise = ({width, height, pixels}) => {
    let hash = 2166136261;
    const counts = {litPipe: 0, highlight: 0, shade: 0, orange: 0, cyan: 0, white: 0};
    const corner = [];
    for (let i = 0; i < pixels.length; i += 4) {
      const [r, g, b, a] = [pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]];
      hash = Math.imul(hash ^ r ^ (g << 8) ^ (b << 16) ^ (a << 24), 16777619) >>> 0;
      if (a === 0) {
        continue;
      }
      const x = (i / 4) % width;
      const y = Math.floor(i / 4 / width);
      if (r > 240 && g > 240 && b > 240) {
        ++counts.white;
        if (x < 260 && y < 16) {
          corner.push(`${x},${y}`);
        }
      } else if (r > 200 && g > 100 && g < 160 && b < 60) {
        ++counts.orange;
      } else if (r < 60 && g > 200 && b > 200) {
        ++counts.cyan;
      } else if (r > 40 && Math.abs(r - g) < 12 && b < 40) {
        ++counts.litPipe;
        if (r > 230) {
          ++counts.highlight;
        } else if (r < 140) {
          ++counts.shade;
        }
      }
    }
    return {width, height, hash, counts, corner};
  };
  window.afterFrames = (count, summariseIt) =>
    new Promise((resolve) => {
      window.frameWaiters.push({at: window.framesDrawn + count, summarise: summariseIt, resolve});
    });
}

// openPage(browser, url, {beforeLoad}): a fresh page of its own context, its console lines and
// page errors collected; beforeLoad is a function run in the page before any of its scripts.
export async function openPage(browser, url, options = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 900, height: 1100});
  const lines = [];
  const errors = [];
  const lineWaiters = [];
  page.on('console', (message) => {
    if (message.type() !== 'log') {
      return;
    }
    lines.push(message.text());
    for (const waiter of [...lineWaiters]) {
      if (waiter.matches(message.text())) {
        lineWaiters.splice(lineWaiters.indexOf(waiter), 1);
        waiter.resolve(message.text());
      }
    }
  });
  page.on('pageerror', (error) => errors.push(error.message));
  if (options.beforeLoad) {
    await page.evaluateOnNewDocument(options.beforeLoad);
  }
  const firstFrameLine = waitForLine(lineWaiters, lines, (line) => line.startsWith('window resized:'));
  await page.goto(url);
  await firstFrameLine;
  await page.evaluate(installFrameHook);
  const canvas = await page.$('#canvas');
  return {
    page,
    lines,
    errors,
    // The line that matches, from those already printed or the next one printed.
    line: (matches) => waitForLine(lineWaiters, lines, matches),
    // Resolves once count more frames are drawn: with their frame count, or read, the last one.
    frames: (count) => page.evaluate((n) => window.afterFrames(n, false), count),
    picture: (after = 2) => page.evaluate((n) => window.afterFrames(n, true), after),
    async press(key) {
      await page.keyboard.press(key);
    },
    // A drag with the button ('left' or 'right') from (x, y) by (dx, dy) canvas pixels.
    async drag(button, x, y, dx, dy) {
      const box = await canvas.boundingBox();
      await page.mouse.move(box.x + x, box.y + y);
      await page.mouse.down({button});
      await page.mouse.move(box.x + x + dx, box.y + y + dy, {steps: 8});
      await page.mouse.up({button});
    },
    canvasBox: () => canvas.boundingBox(),
    async close() {
      await context.close();
    },
  };
}

function waitForLine(waiters, lines, matches) {
  const found = lines.find(matches);
  if (found !== undefined) {
    return Promise.resolve(found);
  }
  return new Promise((resolve) => waiters.push({matches, resolve}));
}

// The browser's hiding of one WebGL extension, run before the page's scripts: the context
// neither lists nor hands it out, as in a browser without it.
export function hideExtension(name) {
  return `(${(hidden) => {
    for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
      const list = type.prototype.getSupportedExtensions;
      const get = type.prototype.getExtension;
      type.prototype.getSupportedExtensions = function () {
        return list.call(this).filter((extension) => extension !== hidden);
      };
      type.prototype.getExtension = function (extension) {
        return extension === hidden ? null : get.call(this, extension);
      };
    }
  }})(${JSON.stringify(name)})`;
}
