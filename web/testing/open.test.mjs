// A layout opened through the file input draws the picture the native
// renderer draws of it at the same size and angles, within the tolerance
// explained in support/browser.mjs; a view turned a little further must
// fall outside it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  CHANNEL_TOLERANCE, DEMO, MAX_SHARE, nativePicture, openViewer, pictureDifference, savedPicture, shownDifference, useBrowser, waitForSettled, waitForState,
} from './support/browser.mjs';

const env = useBrowser();

test('the demo opened through #open looks as the native render', async () => {
  const page = await openViewer(env, '?size=480x360&rot=330,0,30&cross=0&lang=de');
  await page.setInputFiles('#open', DEMO);
  await waitForState(page, 'ready');
  await waitForSettled(page);
  const shown = await savedPicture(page);

  const same = await pictureDifference(page, shown, nativePicture(DEMO, ['--size', '480x360', '--rot', '330,0,30']), CHANNEL_TOLERANCE);
  assert.deepEqual(same.sizeA, [480, 360]);
  assert.deepEqual(same.sizeB, [480, 360]);
  console.log('differing share, same view:', same.share.toFixed(4));
  assert.ok(same.share <= MAX_SHARE, `${(same.share * 100).toFixed(2)} % of the pixels differ`);

  // The tolerance still tells another view apart.
  const turned = await pictureDifference(page, shown, nativePicture(DEMO, ['--size', '480x360', '--rot', '330,0,45']), CHANNEL_TOLERANCE);
  console.log('differing share, turned view:', turned.share.toFixed(4));
  assert.ok(turned.share > 10 * MAX_SHARE, `a turned view passes: ${(turned.share * 100).toFixed(2)} %`);

  // The screen shows that picture, at its size.
  const screen = await shownDifference(page, shown);
  assert.deepEqual(screen.sizeA, [480, 360]);
  assert.ok(screen.share <= MAX_SHARE, `the screen differs in ${(screen.share * 100).toFixed(2)} %`);

  const timings = await page.evaluate(() => window.tk3d.timings);
  for (const key of ['readMs', 'loadMs', 'compileMs', 'uploadMs', 'firstFrameMs'])
    assert.ok(Number.isFinite(timings?.[key]), `timings.${key}`);
  assert.ok((await page.evaluate(() => window.tk3d.heapBytes)) > 0);
  assert.deepEqual(page.problems, []);
});
