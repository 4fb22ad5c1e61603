// Cancel during the load of a large layout: the page is idle at once, and
// the next file opens in the fresh worker.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { before, test } from 'node:test';
import { DEMO, GEN, openViewer, scratch, stateOf, useBrowser, waitForState } from './support/browser.mjs';

const env = useBrowser();
let large;
before(async () => {
  large = join(scratch(), 'large.tkl');
  execFileSync(GEN, ['random', '--pieces', '20000', '--seed', '3', '-o', large]);
});

test('Cancel while loading leaves the page idle and usable', async () => {
  const page = await openViewer(env, '?size=320x240&lang=de');
  await page.setInputFiles('#open', large);
  await page.waitForSelector('#progress:not([hidden])');
  assert.equal(await stateOf(page), 'loading');
  await page.click('#cancel');
  assert.equal(await stateOf(page), 'idle');
  assert.ok(await page.isHidden('#progress'));
  assert.equal(await page.textContent('#status-file'), 'Keine Datei geöffnet');
  // Nothing of the cancelled load arrives later.
  await page.waitForTimeout(500);
  assert.equal(await stateOf(page), 'idle');

  await page.setInputFiles('#open', DEMO);
  await waitForState(page, 'ready');
  assert.deepEqual(page.problems, []);
});
