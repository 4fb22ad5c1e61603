// Every switch of the toolbar reaches the view: the picture changes, and
// switching back brings it back. The zoom field, the overview button, the
// Home key and a slider do what the desktop's do.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  DEMO, openViewer, pictureDifference, savedPicture, useBrowser, waitForSettled, waitForState,
} from './support/browser.mjs';

const env = useBrowser();
// One page for both tests, opened by the first.
let page;
async function demo() {
  if (page) return;
  page = await openViewer(env, '?size=400x300&rot=330,0,20&lang=de');
  await page.setInputFiles('#open', DEMO);
  await waitForState(page, 'ready');
  await waitForSettled(page);
}

async function clickAndSettle(selector) {
  await page.click(selector);
  await waitForSettled(page);
  return savedPicture(page);
}

test('each switch changes the picture and back', async () => {
  await demo();
  for (const id of ['landscape', 'ties', 'shaded', 'cross', 'numbers', 'descriptions', 'heights']) {
    const before = await savedPicture(page);
    const pressed = await page.getAttribute('#' + id, 'aria-pressed');
    const switched = await pictureDifference(page, before, await clickAndSettle('#' + id), 0);
    assert.notEqual(await page.getAttribute('#' + id, 'aria-pressed'), pressed, id);
    assert.ok(switched.share > 0, `${id} changed nothing`);
    const back = await pictureDifference(page, before, await clickAndSettle('#' + id), 0);
    assert.equal(back.share, 0, `${id} switched back`);
  }
});

test('zoom field, overview button, Home key and sliders', async () => {
  await demo();
  await page.click('#overview');
  await waitForSettled(page);
  assert.equal(await page.textContent('#status-scale'), 'Maßstab 1:10');
  await page.fill('#zoom', '25');
  await page.press('#zoom', 'Enter');
  await waitForSettled(page);
  assert.equal(await page.textContent('#status-scale'), 'Maßstab 1:25');
  // Out of range is held at the desktop's limits.
  await page.fill('#zoom', '500');
  await page.press('#zoom', 'Enter');
  assert.equal(await page.inputValue('#zoom'), '100');

  await page.focus('#stage');
  await page.keyboard.press('Home');
  await waitForSettled(page);
  assert.equal(await page.textContent('#status-scale'), 'Gesamtansicht');
  assert.ok(await page.isDisabled('#zoom'));

  const before = await savedPicture(page);
  await page.locator('#rotY').fill('40');
  await waitForSettled(page);
  assert.equal(await page.textContent('#status-angles'), 'X: 330°   Y: 40°   Z: 20°');
  assert.ok((await pictureDifference(page, before, await savedPicture(page), 32)).share > 0.05);
  assert.deepEqual(page.problems, []);
});
