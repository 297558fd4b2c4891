// Bramble's settings in the browser build: its own dialog procedure runs
// with the page's steps in the person's place (platform/browser/dialog_page),
// its rules answer with their messages, and what OK stores lands in the
// registry's key file, which a new module (a new worker) reads back.
//   node bramble_settings_test.mjs PLUGINS_DIR
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";

import { loadEngine, shiftJisText } from "../../wasm/engine_module.mjs";

const folder = process.argv[2];
const factory = (await import(pathToFileURL(`${folder}/Bramble.mjs`).href)).default;
const wasm = readFileSync(`${folder}/Bramble.wasm`);
const KEY_FILE = "HKEY_CURRENT_USER/Software/Larchwood/ZUG/Bramble.key";
const IDOK = 1;

// A Bramble module with `registry`, and zug_setup worked through `steps`
// (each { fields: [depth, all, forWin] texts or null, press }).
async function runSetup(registry, steps) {
  const shown = [];
  const messages = [];
  let fieldIds = null;
  const queue = [...steps];
  const engine = await loadEngine(factory, wasm, {
    registry,
    dialogShown: (dialog) => {
      shown.push(dialog);
      fieldIds = dialog.controls.filter((c) => c.kind === "field").map((c) => c.id);
    },
    showMessageBox: (caption, text) => messages.push([shiftJisText(caption), shiftJisText(text)]),
    nextDialogStep: () => {
      const step = queue.shift();
      if (!step) return null;
      const fields = {};
      (step.fields || []).forEach((text, i) => {
        if (text !== null) fields[fieldIds[i]] = text;
      });
      return { fields, press: step.press };
    },
  });
  engine.zugInit();
  const result = engine.zugSetup();
  const fieldTexts = (dialog) => dialog.controls.filter((c) => c.kind === "field").map((c) => c.text);
  return {
    result,
    messages,
    caption: shown[0].caption,
    first: fieldTexts(shown[0]),
    last: fieldTexts(shown[shown.length - 1]),
    registry: engine.registryFiles(),
  };
}

const ERROR = "設定ｴﾗｰ";
const cases = [
  { name: "cancelled at once", steps: [], message: null },
  { name: "depth 0", steps: [{ fields: ["0", null, null], press: IDOK }], message: "探索する深さは 1 以上でなければなりません" },
  { name: "all-setting depth -1", steps: [{ fields: ["3", "-1", null], press: IDOK }], message: "完全先読みは 0 以上でなければなりません" },
  { name: "for-win below all-setting", steps: [{ fields: ["3", "9", "8"], press: IDOK }], message: "必勝先読みは完全先読み以上でなければなりません" },
];

const defaults = await runSetup({}, []);
assert.equal(defaults.caption, "設定 - Bramble");
assert.equal(defaults.first.length, 3);

for (const c of cases) {
  const run = await runSetup({}, c.steps);
  assert.equal(run.result, 0, c.name);
  assert.deepEqual(run.messages, c.message ? [[ERROR, c.message]] : [], c.name);
  assert.deepEqual(run.first, defaults.first, c.name);
  assert.deepEqual(run.registry, {}, `${c.name}: nothing stored`);
}

// A refused OK keeps the dialog open with the person's texts; a second OK
// after the fix is taken.
const fixed = await runSetup({}, [
  { fields: ["0", "12", "14"], press: IDOK },
  { fields: ["7", null, null], press: IDOK },
]);
assert.equal(fixed.result, 1);
assert.equal(fixed.messages.length, 1);
assert.deepEqual(fixed.last, ["7", "12", "14"]);
const stored = fixed.registry[KEY_FILE];
assert.match(stored, /"Depth"=dword:00000007\n/);
assert.match(stored, /"AllSettingDepth"=dword:0000000c\n/);
assert.match(stored, /"AllSettingForWinDepth"=dword:0000000e\n/);

// A new module with that registry starts from the stored settings.
const again = await runSetup(fixed.registry, []);
assert.deepEqual(again.first, ["7", "12", "14"]);

// A damaged key file reads as a missing key: the defaults.
const damaged = await runSetup({ [KEY_FILE]: "garbage" }, []);
assert.deepEqual(damaged.first, defaults.first);

console.log("Bramble's settings: dialog rules, messages and the registry as natively");
