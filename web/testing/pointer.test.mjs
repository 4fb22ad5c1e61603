// The view answers the mouse and fingers as the desktop's view answers the
// mouse: a drag turns (the sliders follow), the wheel zooms from the
// overview into 1:N, the right button pans, two fingers pinch-zoom.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  DEMO, openViewer, pictureDifference, savedPicture, useBrowser, waitForSettled, waitForState,
} from './support/browser.mjs';

const env = useBrowser();

async function openDemo(options) {
  const page = await openViewer(env, '?size=400x300&lang=de', options);
  await page.setInputFiles('#open', DEMO);
  await waitForState(page, 'ready');
  await waitForSettled(page);
  const box = await page.locator('#view').boundingBox();
  return { page, x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

const sliders = (page) => Promise.all(['rotX', 'rotY', 'rotZ'].map((id) => page.inputValue('#' + id)));

test('mouse: drag turns, wheel zooms, right button pans', async () => {
  const { page, x, y } = await openDemo();
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let i = 1; i <= 6; i++) await page.mouse.move(x + 10 * i, y - 5 * i);
  // While the button is down the page asks for coarse frames, and for the
  // full frame once it is up.
  assert.equal(await page.evaluate(() => window.tk3d.view.coarse), true);
  await page.mouse.up();
  await waitForSettled(page);
  assert.equal(await page.evaluate(() => window.tk3d.view.coarse), false);
  const [rotX, rotY, rotZ] = await sliders(page);
  assert.notEqual(rotZ, '0', 'a drag sideways turns about Z');
  assert.notEqual(rotX, '0', 'a drag upwards tilts');
  assert.equal(rotY, '0');
  assert.equal(await page.textContent('#status-angles'), `X: ${rotX}°   Y: 0°   Z: ${rotZ}°`);

  await page.mouse.wheel(0, -300);
  await waitForSettled(page);
  assert.equal(await page.getAttribute('#overview', 'aria-pressed'), 'false');
  const zoom = Number(await page.inputValue('#zoom'));
  assert.ok(zoom >= 1 && zoom <= 100, `zoom 1:${zoom}`);
  assert.equal(await page.textContent('#status-scale'), `Maßstab 1:${zoom}`);

  const before = await savedPicture(page);
  await page.mouse.move(x, y);
  await page.mouse.down({ button: 'right' });
  await page.mouse.move(x + 40, y + 30, { steps: 4 });
  await page.mouse.up({ button: 'right' });
  await waitForSettled(page);
  assert.deepEqual(await sliders(page), [rotX, '0', rotZ], 'panning does not turn');
  assert.equal(Number(await page.inputValue('#zoom')), zoom, 'panning does not zoom');
  const panned = await pictureDifference(page, before, await savedPicture(page), 32);
  assert.ok(panned.share > 0.05, 'the picture moved');
  assert.deepEqual(page.problems, []);
});

test('touch: two fingers spreading zoom in, one finger turns', async () => {
  const { page, x, y } = await openDemo({ hasTouch: true });
  const cdp = await page.context().newCDPSession(page);
  const fingers = (type, points) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([px, py], id) => ({ x: px, y: py, id })) });
  const spread = async (from, to) => {
    await fingers('touchStart', [[x - from, y], [x + from, y]]);
    for (let d = from; d <= to; d += 10) await fingers('touchMove', [[x - d, y], [x + d, y]]);
    await fingers('touchEnd', []);
    await waitForSettled(page);
    return Number(await page.inputValue('#zoom'));
  };
  const first = await spread(20, 60);
  assert.equal(await page.getAttribute('#overview', 'aria-pressed'), 'false');
  const second = await spread(20, 80);
  assert.ok(second < first, `spreading again comes closer: 1:${first}, then 1:${second}`);
  // Pinching never turns.
  assert.deepEqual(await sliders(page), ['0', '0', '0']);

  await fingers('touchStart', [[x, y]]);
  for (let i = 1; i <= 6; i++) await fingers('touchMove', [[x + 10 * i, y]]);
  await fingers('touchEnd', []);
  await waitForSettled(page);
  assert.notEqual((await sliders(page))[2], '0', 'one finger turns');
  assert.deepEqual(page.problems, []);
});
