// The layer dialog lists the layout's own layer names; hiding one changes
// the picture, and showing it again brings the picture back.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { before, test } from 'node:test';
import {
  CHANNEL_TOLERANCE, GEN, MAX_SHARE, openViewer, pictureDifference, savedPicture, scratch, useBrowser, waitForSettled, waitForState,
} from './support/browser.mjs';

const env = useBrowser();
let layout;
before(async () => {
  layout = join(scratch(), 'layers.tkl');
  execFileSync(GEN, ['random', '--pieces', '80', '--layers', '3', '--seed', '2', '-o', layout]);
});

async function applyLayers(page, checks) {
  await page.click('#layers-button');
  const boxes = page.locator('#layer-list input');
  for (let i = 0; i < checks.length; i++) await boxes.nth(i).setChecked(checks[i]);
  await page.click('#layers-ok');
  await waitForSettled(page);
}

test('hiding a layer in the dialog', async () => {
  const page = await openViewer(env, '?size=400x300&landscape=0&lang=de');
  await page.setInputFiles('#open', layout);
  await waitForState(page, 'ready');
  await waitForSettled(page);
  const all = await savedPicture(page);

  await page.click('#layers-button');
  assert.deepEqual(await page.locator('#layer-list label').allTextContents(), ['Ebene 0', 'Ebene 1', 'Ebene 2']);
  // As on the desktop, no layers at all cannot be confirmed.
  await page.click('#layers-none');
  assert.ok(await page.isDisabled('#layers-ok'));
  await page.click('#layers-cancel');

  await applyLayers(page, [true, false, true]);
  // A third of the track goes: more than the comparison with the native
  // picture lets pass.
  const hidden = await pictureDifference(page, all, await savedPicture(page), CHANNEL_TOLERANCE);
  assert.ok(hidden.share > MAX_SHARE, `hiding a layer changed ${(hidden.share * 100).toFixed(2)} % of the pixels`);

  await applyLayers(page, [true, true, true]);
  const back = await pictureDifference(page, all, await savedPicture(page), 0);
  assert.equal(back.share, 0);
});
