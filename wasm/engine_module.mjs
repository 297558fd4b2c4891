// One engine's WebAssembly module and its calls, as a host makes them of the
// plug-in: the same exports, the same bytes in and out (texts stay Shift-JIS
// bytes; shiftJisText decodes them).  Used by the engine worker of the page
// and by the comparison with the native plug-ins under Node.js.
//
//   const engine = await loadEngine(factory, wasmBytes, hooks);
//   engine.rvsThink("*|" + 64 squares)          -> Uint8Array (the MoveReply)
//   engine.zugThink(board64, own, opp, x0, y0)  -> { x, y, remark: Uint8Array }
//   engine.kiteMoveValues("*|" + 64 squares)    -> { replies: [Uint8Array], best } | null
//   engine.emberMoveValues(board64, own, opp)   -> [{ x, y, score }] | null
// (the last two: Kite's and Ember's value of every legal move, exports of
// the browser build only).
//
// hooks: showMessageBox(captionBytes, textBytes, type), nextDialogStep(),
// dialogShown(dialog) (platform/browser/), registry: { path: text } (the
// key files of the registry's store, read before the module starts).

// Where the registry stand-in keeps its files: $HOME/.config/reversi-registry
// in the module's memory file system ($HOME is /home/web_user there).
export const REGISTRY_STORE = "/home/web_user/.config/reversi-registry";

// The slot of one MoveReply (rvs/rvs_protocol.h kReplyBufferSize).
const REPLY_BUFFER_SIZE = 260;

export async function loadEngine(factory, wasmBytes, hooks = {}) {
  const module = await factory({
    wasmBinary: wasmBytes,
    showMessageBox: hooks.showMessageBox,
    nextDialogStep: hooks.nextDialogStep,
    dialogShown: hooks.dialogShown,
    print: () => {},
    printErr: () => {},
    preRun: [
      (m) => {
        if (!m.FS) return;
        for (const [path, text] of Object.entries(hooks.registry || {})) {
          const file = REGISTRY_STORE + "/" + path;
          m.FS.mkdirTree(file.slice(0, file.lastIndexOf("/")));
          m.FS.writeFile(file, text);
        }
      },
    ],
  });
  return new Engine(module);
}

class Engine {
  constructor(module) {
    this.module = module;
  }

  has(name) {
    return typeof this.module["_" + name] === "function";
  }

  bytesAt(address) {
    if (address === 0) return null;
    const heap = this.module.HEAPU8;
    let end = address;
    while (heap[end] !== 0) ++end;
    return heap.slice(address, end);
  }

  // A NUL-terminated copy of `bytes` in the module's memory; free it.
  copyIn(bytes) {
    const address = this.module._malloc(bytes.length + 1);
    this.module.HEAPU8.set(bytes, address);
    this.module.HEAPU8[address + bytes.length] = 0;
    return address;
  }

  info() {
    if (this.has("RvsInfo")) return { name: this.bytesAt(this.module._RvsInfo()), version: this.module._RvsVersion() };
    return { name: this.bytesAt(this.module._zug_name()), version: this.module._zug_version() };
  }

  rvsThink(position) {
    const text = typeof position === "string" ? new TextEncoder().encode(position) : position;
    const address = this.copyIn(text);
    try {
      return this.bytesAt(this.module._RvsThink(0, address));
    } finally {
      this.module._free(address);
    }
  }

  zugThink(board, own, opponent, x0 = 0, y0 = 0) {
    const m = this.module;
    const boardAddress = m._malloc(64);
    const out = m._malloc(8);
    try {
      m.HEAPU8.set(board, boardAddress);
      m.HEAP32[out >> 2] = x0;
      m.HEAP32[(out >> 2) + 1] = y0;
      const remark = this.bytesAt(m._zug_think(0, boardAddress, opponent, own, out, out + 4));
      return { x: m.HEAP32[out >> 2], y: m.HEAP32[(out >> 2) + 1], remark: remark };
    } finally {
      m._free(boardAddress);
      m._free(out);
    }
  }

  // Kite's MoveReply for every legal move and the index of the one its root
  // plays; null when the module has no such export or gives no move.
  kiteMoveValues(position) {
    if (!this.has("KiteMoveValues")) return null;
    const m = this.module;
    const text = typeof position === "string" ? new TextEncoder().encode(position) : position;
    const address = this.copyIn(text);
    const replies = m._malloc(64 * REPLY_BUFFER_SIZE);
    const best = m._malloc(4);
    try {
      const count = m._KiteMoveValues(address, replies, best);
      if (count <= 0) return null;
      const list = [];
      for (let i = 0; i < count; ++i) list.push(this.bytesAt(replies + i * REPLY_BUFFER_SIZE));
      return { replies: list, best: m.HEAP32[best >> 2] };
    } finally {
      m._free(address);
      m._free(replies);
      m._free(best);
    }
  }

  // Ember's score of every legal move, in cell index order; null when the
  // module has no such export, there is no move or a node could not be had.
  emberMoveValues(board, own, opponent) {
    if (!this.has("EmberMoveValues")) return null;
    const m = this.module;
    const boardAddress = m._malloc(64);
    const out = m._malloc(64 * 3 * 4);
    try {
      m.HEAPU8.set(board, boardAddress);
      const count = m._EmberMoveValues(boardAddress, opponent, own, out);
      if (count <= 0) return null;
      const moves = [];
      for (let i = 0; i < count; ++i) {
        const at = (out >> 2) + 3 * i;
        moves.push({ x: m.HEAP32[at], y: m.HEAP32[at + 1], score: m.HEAP32[at + 2] });
      }
      return moves;
    } finally {
      m._free(boardAddress);
      m._free(out);
    }
  }

  zugInit() {
    return this.has("zug_init") ? this.module._zug_init(0) : 1;
  }

  zugSetup() {
    return this.has("zug_setup") ? this.module._zug_setup(0) : 0;
  }

  zugAbout() {
    return this.has("zug_about") ? this.module._zug_about(0) : 0;
  }

  // The registry's key files as they are now: { path below the store: text }.
  registryFiles() {
    const FS = this.module.FS;
    const files = {};
    if (!FS) return files;
    const walk = (folder, prefix) => {
      let names;
      try {
        names = FS.readdir(folder);
      } catch (e) {
        return;
      }
      for (const name of names) {
        if (name === "." || name === "..") continue;
        const path = folder + "/" + name;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk(path, prefix + name + "/");
        else if (name.endsWith(".key")) files[prefix + name] = FS.readFile(path, { encoding: "utf8" });
      }
    };
    walk(REGISTRY_STORE, "");
    return files;
  }
}

// Shift-JIS (code page 932) bytes as text.
export function shiftJisText(bytes) {
  return bytes === null ? null : new TextDecoder("shift_jis").decode(bytes);
}
