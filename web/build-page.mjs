// Puts the page into a site folder: its HTML, style and modules, the
// toolbar's icons (shared with the desktop) and the dictionary made from the
// application's translations.
//   node web/build-page.mjs SITE_DIR
import { cpSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readTranslations } from './translations.mjs';

const web = dirname(fileURLToPath(import.meta.url));
const root = join(web, '..');
const site = process.argv[2];
if (!site) {
  console.error('usage: node web/build-page.mjs SITE_DIR');
  process.exit(2);
}
mkdirSync(join(site, 'ui'), { recursive: true });
for (const file of ['index.html', 'style.css', 'page.js']) cpSync(join(web, file), join(site, file));
cpSync(join(web, 'ui'), join(site, 'ui'), { recursive: true });
mkdirSync(join(site, 'icons'), { recursive: true });
for (const icon of readdirSync(join(root, 'resources', 'icons')))
  if (icon.endsWith('.svg')) cpSync(join(root, 'resources', 'icons', icon), join(site, 'icons', icon));
writeFileSync(join(site, 'translations.json'), JSON.stringify(readTranslations(join(root, 'translations'))));
