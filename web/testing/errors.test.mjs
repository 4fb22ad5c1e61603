// A file that cannot be read shows the system's own message in the page's
// language, and the page stays usable for the next file.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, test } from 'node:test';
import { DEMO, openViewer, scratch, useBrowser, waitForState } from './support/browser.mjs';

const env = useBrowser();
let truncated;
before(async () => {
  const demo = readFileSync(DEMO);
  truncated = join(scratch(), 'truncated.tkl');
  writeFileSync(truncated, demo.subarray(0, demo.length / 2));
});

const cases = [
  ['de', 'Stream-Lesefehler'],
  ['en', 'Stream read error'],
  ['nl', 'Leesfout in de gegevensstroom'],
];

for (const [lang, message] of cases) {
  test(`a truncated file says "${message}" (${lang})`, async () => {
    const page = await openViewer(env, `?size=320x240&lang=${lang}`);
    await page.setInputFiles('#open', truncated);
    await waitForState(page, 'error');
    assert.equal(await page.textContent('#message'), message);
    assert.ok(await page.isVisible('#message'));

    await page.setInputFiles('#open', DEMO);
    await waitForState(page, 'ready');
    assert.ok(await page.isHidden('#message'));
    assert.deepEqual(page.problems, []);
  });
}

test('a file= address that is not there says so', async () => {
  const page = await openViewer(env, '?size=320x240&lang=en&file=missing.tkl');
  await waitForState(page, 'error');
  assert.equal(await page.textContent('#message'), 'Cannot open file missing.tkl');
});
