// A page started from an address alone (as a club site links its layout):
// the layout is fetched, the controls show the parameters, and the picture
// is the native one with the same options.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  CHANNEL_TOLERANCE, DEMO, MAX_SHARE, nativePicture, openViewer, pictureDifference, savedPicture, useBrowser, waitForSettled, waitForState,
} from './support/browser.mjs';

const env = useBrowser({ '/plans/demo.tkl': DEMO });

test('size, view, switches and file from the address', async () => {
  const page = await openViewer(env,
    '?file=plans/demo.tkl&size=400x300&rot=320,10,200&zoom=40&ties=1&landscape=0&cross=1&shaded=1&lang=nl');
  await waitForState(page, 'ready');
  await waitForSettled(page);

  const value = (id) => page.inputValue('#' + id);
  assert.deepEqual([await value('rotX'), await value('rotY'), await value('rotZ'), await value('zoom')], ['320', '10', '200', '40']);
  const pressed = (id) => page.getAttribute('#' + id, 'aria-pressed');
  assert.deepEqual(
    await Promise.all(['ties', 'landscape', 'cross', 'shaded', 'overview'].map(pressed)),
    ['true', 'false', 'true', 'true', 'false']);
  assert.equal(await page.textContent('#status-scale'), 'Schaal 1:40');
  assert.equal(await page.textContent('#status-file'), 'demo.tkl');

  const native = nativePicture(DEMO,
    ['--size', '400x300', '--rot', '320,10,200', '--zoom', '40', '--ties', '--no-landscape', '--cross', '--shaded']);
  const diff = await pictureDifference(page, await savedPicture(page), native, CHANNEL_TOLERANCE);
  assert.ok(diff.share <= MAX_SHARE, `${(diff.share * 100).toFixed(2)} % of the pixels differ`);
  assert.deepEqual(page.problems, []);
});
