// The language menu switches every text at once and is kept for the next
// visit; the address's lang= wins over the kept choice.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openViewer, useBrowser } from './support/browser.mjs';

const env = useBrowser();

const texts = (page) =>
  page.evaluate(() => [
    document.documentElement.lang,
    document.getElementById('open-button').title,
    document.getElementById('layers-button').title,
    document.getElementById('status-file').textContent,
    document.querySelector('#rotation > span').textContent,
  ]);

const expected = {
  de: ['de', 'Datei öffnen', 'Layer wählen', 'Keine Datei geöffnet', 'Rotation'],
  en: ['en', 'Open file', 'Choose layers', 'No file open', 'Rotation'],
  nl: ['nl', 'Bestand openen', 'Lagen kiezen', 'Geen bestand geopend', 'Rotatie'],
};

test('the menu switches the language and keeps the choice', async () => {
  const page = await openViewer(env, '', { locale: 'de-DE' });
  await page.waitForFunction(() => document.getElementById('open-button').title !== '');
  assert.deepEqual(await texts(page), expected.de);
  for (const lang of ['nl', 'en']) {
    await page.selectOption('#lang', lang);
    assert.deepEqual(await texts(page), expected[lang]);
  }
  await page.reload();
  await page.waitForFunction(() => document.documentElement.lang === 'en');
  assert.deepEqual(await texts(page), expected.en);

  await page.goto(env.url + '?lang=nl');
  await page.waitForFunction(() => document.getElementById('status-file').textContent === 'Geen bestand geopend');
  assert.deepEqual(await texts(page), expected.nl);
  assert.equal(await page.inputValue('#lang'), 'nl');
});

test('the browser\'s language when nothing was chosen', async () => {
  const page = await openViewer(env, '', { locale: 'nl-BE' });
  await page.waitForFunction(() => document.getElementById('status-file').textContent === 'Geen bestand geopend');
  assert.deepEqual(await texts(page), expected.nl);
});
