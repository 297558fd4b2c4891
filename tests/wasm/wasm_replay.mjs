// plugin_replay (tests/replay/plugin_replay.cpp) for the WebAssembly build of
// a plug-in under Node.js: the same requests on standard input, the same
// answers, every text in hexadecimal, so that the two builds can be compared
// byte for byte.
//
//   node wasm_replay.mjs PLUGINS_DIR ENGINE < requests
import { readFileSync } from "node:fs";
import { createInterface } from "node:readline";
import { pathToFileURL } from "node:url";

import { loadEngine } from "../../wasm/engine_module.mjs";

const [folder, name] = process.argv.slice(2);
if (!folder || !name) {
  process.stderr.write("usage: node wasm_replay.mjs PLUGINS_DIR ENGINE < requests\n");
  process.exit(2);
}
const factory = (await import(pathToFileURL(`${folder}/${name}.mjs`).href)).default;
const engine = await loadEngine(factory, readFileSync(`${folder}/${name}.wasm`));

const hex = (bytes) =>
  bytes === null ? "(null)" : bytes.length === 0 ? "-" : Buffer.from(bytes).toString("hex");

const out = [];
for await (const raw of createInterface({ input: process.stdin, crlfDelay: Infinity })) {
  const line = raw.endsWith("\r") ? raw.slice(0, -1) : raw;
  const kind = line.split(" ")[0];
  if (kind === "info") {
    const info = engine.info();
    out.push(`info ${hex(info.name)} ${info.version}`);
  } else if (kind === "rvs" && engine.has("RvsThink")) {
    out.push(`rvs ${hex(engine.rvsThink(line.length > 4 ? line.slice(4) : ""))}`);
  } else if (kind === "zug" && engine.has("zug_think")) {
    const [, boardHex = "", own = "0", opponent = "0", x = "0", y = "0"] = line.split(/\s+/);
    const board = new Uint8Array(64);
    for (let i = 0; i < 64 && 2 * i + 1 < boardHex.length; ++i) {
      board[i] = parseInt(boardHex.substr(2 * i, 2), 16) || 0;
    }
    const answer = engine.zugThink(board, parseInt(own), parseInt(opponent), parseInt(x), parseInt(y));
    out.push(`zug ${answer.x} ${answer.y} ${hex(answer.remark)}`);
  } else {
    out.push("unknown");
  }
}
process.stdout.write(out.length ? out.join("\n") + "\n" : "");
