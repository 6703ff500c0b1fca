// The page as people see it, written to a PNG: the pipe three quarters grown, then paused.
// Usage: node screenshot.mjs URL OUT.png
import {openPage, startBrowser} from './page.mjs';

const [url, out] = process.argv.slice(2);
const threeQuarters = 225; // of the path's 300 points, one a frame
const {browser, close} = await startBrowser();
try {
  const demo = await openPage(browser, url);
  await demo.frames(threeQuarters);
  await demo.press('Space');
  await demo.line((line) => line === 'SPACE: 1');
  await demo.frames(2);
  const body = await demo.page.$('body');
  const box = await body.boundingBox();
  await demo.page.screenshot({path: out, clip: {x: 0, y: 0, width: box.width + 32, height: box.height + 32}});
  await demo.close();
} finally {
  await close();
}
