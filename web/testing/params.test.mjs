// The address's parameters: well-formed ones set the start, anything else
// is left out, and file= never leaves the page's own origin.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { parseParams } from '../ui/params.js';

const PAGE = 'https://club.example/layouts/viewer/index.html';

test('parameters that set the start', () => {
  const p = parseParams('?size=640x480&rot=30,0,350&zoom=87&ties=1&landscape=0&shaded=1&cross=0&lang=nl', PAGE);
  assert.deepEqual(p.size, { width: 640, height: 480 });
  assert.deepEqual(p.view, { rotX: 30, rotY: 0, rotZ: 350, zoom: 87, ties: true, landscape: false, shaded: true, cross: false });
  assert.equal(p.lang, 'nl');
});

test('malformed parameters are left out', () => {
  const cases = [
    ['?size=0x300', {}], ['?size=640', {}], ['?size=99999x2', {}], ['?size=1e3x5', {}],
    ['?rot=1,2', {}], ['?rot=a,b,c', {}], ['?rot=1.5,0,0', {}],
    ['?zoom=-1', {}], ['?zoom=101', {}], ['?zoom=ten', {}],
    ['?ties=yes&cross=2', {}], ['?lang=fr', {}],
  ];
  for (const [query] of cases) {
    const p = parseParams(query, PAGE);
    assert.deepEqual([p.size, p.lang, p.file, p.view], [undefined, undefined, undefined, {}], query);
  }
});

test('angles wrap as the sliders do', () => {
  assert.deepEqual(parseParams('?rot=-30,720,360', PAGE).view, { rotX: 330, rotY: 0, rotZ: 360 });
});

test('a file comes from the page\'s own origin only', () => {
  const cases = [
    ['demo.tkl', 'https://club.example/layouts/viewer/demo.tkl'],
    ['/plans/a%20b.tkl', 'https://club.example/plans/a%20b.tkl'],
    ['https://club.example/x.tkl', 'https://club.example/x.tkl'],
    ['https://elsewhere.example/x.tkl', undefined],
    ['//elsewhere.example/x.tkl', undefined],
    ['javascript:alert(1)', undefined],
    ['data:,abc', undefined],
  ];
  for (const [file, expected] of cases)
    assert.equal(parseParams('?file=' + encodeURIComponent(file), PAGE).file, expected, file);
});
