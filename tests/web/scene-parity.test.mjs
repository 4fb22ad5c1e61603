// The browser's core runs single-threaded under WebAssembly with another
// C++ library; it must still compile the scenes the desktop compiles, bit
// for bit. Both builds of the scene hash tool run on the same layouts:
// the demo, a generated layout with every kind of track, catenary,
// drawings and 3D articles, and a terrain.
//   node --test tests/web/   (after scripts/build and scripts/web --build-only)
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const nativeBuild = path.resolve(root, process.env.TK3D_BUILD_DIR || 'build');
const webBuild = path.join(root, 'build-web/cmake');

function hashes(command, args) {
  // Only the hashes: the file names differ (/host in Node), the times too.
  // The shapes' own meshes are left out: they are made with the C library's
  // sine and cosine, whose last bits differ between the desktop's library and
  // the browser's. Where the shapes are drawn is compared with the triangles.
  return execFileSync(command[0], [...command.slice(1), ...args], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']})
    .split('\n')
    .filter(line => line.startsWith('  ') && !line.startsWith('  shapes '))
    .join('\n');
}

test('the wasm core compiles the scenes of the native core', () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'tk3d-parity-'));
  try {
    const gen = path.join(nativeBuild, 'tools/tk3d-gen');
    const mixed = path.join(dir, 'mixed.tkl');
    const terrain = path.join(dir, 'terrain.tkl');
    execFileSync(gen, ['random', '--pieces', '400', '--seed', '3', '--flex', '0.3', '--turnouts', '0.15',
                       '--crossings', '0.05', '--layers', '3', '--labels', '0.5', '--articles', '40', '--catenary',
                       '--drawings', '-o', mixed]);
    execFileSync(gen, ['terrain', '--points', '3000', '-o', terrain]);
    for (const file of [path.join(root, 'examples/demo.tkl'), mixed, terrain]) {
      const native = hashes([path.join(nativeBuild, 'bench/tk3d-scene-hash')], [file]);
      const wasm = hashes(['node', '--no-experimental-fetch', path.join(webBuild, 'web/tk3d-scene-hash-node.js')],
                          ['/host' + file]);
      assert.ok(native.includes('triangles'), `no hashes for ${file}`);
      assert.equal(wasm, native, path.basename(file));
    }
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
});
