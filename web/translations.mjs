// Turns the application's translation sources (translations/tk3d_*.ts) into
// the page's dictionary, so that the desktop and the page share one set of
// texts. German is the source language and needs no entry.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function decode(text) {
  return text.replace(/&(#x[0-9a-f]+|#\d+|\w+);/gi, (whole, name) => {
    if (name[0] === '#') {
      const code = name[1] === 'x' || name[1] === 'X' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
      return String.fromCodePoint(code);
    }
    return ENTITIES[name] ?? whole;
  });
}

// { context: { source: translation } } of one .ts file; unfinished,
// obsolete and empty translations are left out, so the page shows German.
export function parseTs(xml) {
  const out = {};
  for (const [, body] of xml.matchAll(/<context>([\s\S]*?)<\/context>/g)) {
    const name = /<name>([\s\S]*?)<\/name>/.exec(body);
    if (!name) continue;
    const context = decode(name[1]);
    for (const [, message] of body.matchAll(/<message[^>]*>([\s\S]*?)<\/message>/g)) {
      const source = /<source>([\s\S]*?)<\/source>/.exec(message);
      const translation = /<translation(\s[^>]*)?>([\s\S]*?)<\/translation>/.exec(message);
      if (!source || !translation || /type=/.test(translation[1] ?? '')) continue;
      const text = decode(translation[2]);
      if (text === '') continue;
      (out[context] ??= {})[decode(source[1])] = text;
    }
  }
  return out;
}

// { language: dictionary } for every tk3d_<language>.ts in a folder.
export function readTranslations(dir) {
  const result = {};
  for (const file of readdirSync(dir).sort()) {
    const m = /^tk3d_([a-z]+)\.ts$/.exec(file);
    if (m) result[m[1]] = parseTs(readFileSync(join(dir, file), 'utf8'));
  }
  return result;
}
