// The page's texts in the chosen language. The dictionary comes from the
// application's translation files (built by web/translations.mjs); German is
// the source language, so a missing entry shows the German text.

export const LANGUAGES = [
  // Each named in its own tongue, so that a user finds it in any of them.
  { code: 'de', name: 'Deutsch' },
  { code: 'en', name: 'English' },
  { code: 'nl', name: 'Nederlands' },
];

const CODES = LANGUAGES.map((l) => l.code);

// The URL's lang= wins, then the user's last choice, then the first of the
// browser's languages that the page has; English for everyone else.
export function chooseLanguage(param, stored, browserLanguages) {
  for (const candidate of [param, stored, ...(browserLanguages ?? [])]) {
    const primary = String(candidate ?? '').toLowerCase().split('-')[0];
    if (CODES.includes(primary)) return primary;
  }
  return 'en';
}

// "&Abbrechen" -> "Abbrechen": the desktop's keyboard mnemonics have no
// place on the page; "&&" stands for a real ampersand.
export function withoutMnemonic(text) {
  return text.replace(/&(&?)/g, '$1');
}

function escapeRegExp(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

const CORE = 'tk3d::CoreMessages';

export class Translator {
  constructor(dictionary, language) {
    this.dictionary = dictionary ?? {};
    this.language = language;
    this.patterns = null;
  }

  tr(context, source) {
    return this.dictionary[this.language]?.[context]?.[source] ?? source;
  }

  // "%1" and "%2" of a text replaced by the arguments.
  format(context, source, ...args) {
    return this.tr(context, source).replace(/%(\d)/g, (whole, n) => args[Number(n) - 1] ?? whole);
  }

  // A message of the core library arrives in German with names and numbers
  // filled in; its translation gets the same names and numbers.
  translateCore(message) {
    if (!this.patterns) {
      // Every language knows the same German sources; any one lists them.
      const sources = new Set();
      for (const language of Object.values(this.dictionary))
        for (const source of Object.keys(language[CORE] ?? {})) sources.add(source);
      this.patterns = [...sources].map((source) => ({
        source,
        order: [...source.matchAll(/%([12])/g)].map((m) => m[1]),
        regex: new RegExp('^' + escapeRegExp(source).replace(/%[12]/g, '([\\s\\S]*)') + '$'),
      }));
    }
    for (const { source, order, regex } of this.patterns) {
      const match = regex.exec(message);
      if (!match) continue;
      // A translation may put the placeholders in another order.
      const values = {};
      order.forEach((n, i) => (values[n] ??= match[i + 1]));
      return this.tr(CORE, source).replace(/%([12])/g, (whole, n) => values[n] ?? whole);
    }
    return message;
  }
}
