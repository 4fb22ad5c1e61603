// The page's texts come from the application's translation files: every
// text the page asks for must be there in English and Dutch, and the core's
// German messages must arrive translated with their names and numbers.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { Translator, chooseLanguage, withoutMnemonic } from '../ui/i18n.js';
import { parseTs, readTranslations } from '../translations.mjs';
import { ROOT } from './support/browser.mjs';

const dictionary = readTranslations(join(ROOT, 'translations'));

// [context, source] of every text the page shows: the HTML's data-tr and
// data-tr-title attributes and the tr(...) calls of its scripts.
function pageTexts() {
  const found = [];
  const unescape = (s) => s.replace(/&amp;/g, '&');
  const htmlText = readFileSync(join(ROOT, 'web', 'index.html'), 'utf8');
  for (const [, key] of htmlText.matchAll(/data-tr(?:-title)?="([^"]*)"/g)) found.push(unescape(key).split('|'));
  const script = readFileSync(join(ROOT, 'web', 'page.js'), 'utf8');
  for (const [, context, source] of script.matchAll(/\btr\('([^']*)', '([^']*)'/g)) found.push([context, source]);
  return found;
}

test('every text of the page is translated', () => {
  const texts = pageTexts();
  assert.ok(texts.length > 20, 'the page texts were found');
  for (const language of ['en', 'nl'])
    for (const [context, source] of texts)
      assert.ok(dictionary[language]['tk3d::' + context]?.[source], `${language}: ${context}: ${source}`);
});

test('the dictionary takes finished translations only', () => {
  const ts = `<TS><context><name>c</name>
    <message><source>A &amp; B</source><translation>X &lt;&amp;&gt; Y</translation></message>
    <message><source>Offen</source><translation type="unfinished">Open</translation></message>
    <message><source>Leer</source><translation></translation></message>
  </context></TS>`;
  assert.deepEqual(parseTs(ts), { c: { 'A & B': 'X <&> Y' } });
});

test('core messages are translated with what they carry', () => {
  const english = new Translator(dictionary, 'en');
  const cases = [
    ['Stream-Lesefehler', 'Stream read error'],
    ['Unbekannter Objekttyp! [10099]', 'Unknown object type! [10099]'],
    ['Datei /a b/c.tkl ist ungültig oder paßt nicht zu dieser Programmversion!',
      'File /a b/c.tkl is invalid or does not match this program version!'],
    ['EGL: eglInitialize fehlgeschlagen (0x3001)', 'EGL: eglInitialize failed (0x3001)'],
    // Unknown texts stay as they came.
    ['something else', 'something else'],
  ];
  for (const [german, expected] of cases) assert.equal(english.translateCore(german), expected);
  assert.equal(new Translator(dictionary, 'de').translateCore('Stream-Lesefehler'), 'Stream-Lesefehler');
});

test('a translation may reorder the placeholders', () => {
  const swapped = { xx: { 'tk3d::CoreMessages': { 'EGL: %1 fehlgeschlagen (%2)': '(%2) %1 mislukt' } } };
  assert.equal(new Translator(swapped, 'xx').translateCore('EGL: eglX fehlgeschlagen (7)'), '(7) eglX mislukt');
});

test('mnemonics are dropped', () => {
  for (const [text, shown] of [['&Abbrechen', 'Abbrechen'], ['A&lle', 'Alle'], ['A && B', 'A & B'], ['OK', 'OK']])
    assert.equal(withoutMnemonic(text), shown);
});

test('language: address, then choice, then browser', () => {
  const cases = [
    ['nl', 'en', ['de-DE'], 'nl'],
    [undefined, 'en', ['de-DE'], 'en'],
    [undefined, null, ['fr-FR', 'nl-BE', 'de'], 'nl'],
    [undefined, null, ['DE-at'], 'de'],
    ['xx', 'yy', ['fr'], 'en'],
    [undefined, null, undefined, 'en'],
  ];
  for (const [param, stored, browser, expected] of cases)
    assert.equal(chooseLanguage(param, stored, browser), expected, JSON.stringify([param, stored, browser]));
});
