// The Settings page: each engine's own settings dialog (Bramble's), drawn
// from what the dialog shows.  The page only types the fields and presses
// the dialog's OK or Cancel (window.reversi.saveSettings); the engine's
// dialog code decides, and its messages are shown as its message boxes
// would be.  What OK saves is used from the engine's next game or request.
"use strict";

// The dialogs are opened whenever the page is shown, so that it always
// shows what is stored.
const Settings = {
  panels: [],

  init(engines) {
    const box = document.getElementById("settings-panels");
    box.replaceChildren();
    const withSettings = engines.filter((e) => e.settings);
    setText(document.getElementById("settings-none"), withSettings.length ? "" : "No engine here has settings.");
    this.panels = withSettings.map((engine) => new SettingsPanel(engine.id));
    for (const panel of this.panels) box.appendChild(panel.form);
    window.addEventListener("hashchange", () => this.shown());
    this.shown();
  },

  shown() {
    if (location.hash !== "#settings") return;
    for (const panel of this.panels) panel.open();
  },
};

class SettingsPanel {
  constructor(engine) {
    this.engine = engine;
    this.form = document.createElement("form");
    this.form.className = "settings-panel";
    this.form.dataset.engine = engine;
    this.title = document.createElement("h3");
    this.fields = document.createElement("div");
    this.fields.className = "settings-fields";
    this.buttons = document.createElement("div");
    this.buttons.className = "settings-buttons";
    this.message = document.createElement("div");
    this.message.className = "settings-message";
    this.message.setAttribute("role", "alert");
    this.message.hidden = true;
    this.status = document.createElement("p");
    this.status.className = "status settings-status";
    this.status.setAttribute("aria-live", "polite");
    this.form.append(this.title, this.fields, this.buttons, this.message, this.status);
    this.form.addEventListener("submit", (e) => {
      e.preventDefault();
      this.press("ok");
    });
  }

  // Opening the dialog shows the stored settings (it is then cancelled).
  async open(note = "") {
    await this.run(() => window.reversi.settings(this.engine), note);
  }

  async press(button) {
    if (button === "cancel") return this.open("Cancelled: the settings stay as they were.");
    const typed = {};
    for (const input of this.fields.querySelectorAll("input[data-field]")) typed[input.dataset.field] = input.value;
    await this.run(() => window.reversi.saveSettings(this.engine, typed, "ok"), "");
  }

  async run(call, note) {
    this.form.setAttribute("data-busy", "");
    let answer = null;
    try {
      await engineService();
      answer = await call();
    } catch (e) {
      this.showMessages([{ caption: "", text: e.message }]);
      setText(this.status, "");
      return;
    } finally {
      this.form.removeAttribute("data-busy");
    }
    this.draw(answer);
    this.showMessages(answer.messages);
    if (answer.saved) {
      // The dialog as it opens again: the values as stored and read back.
      await this.open(`Saved: ${this.engine} uses them from its next game or request.`);
      return;
    }
    setText(this.status, answer.messages.length ? "Not saved." : note);
  }

  draw(answer) {
    setText(this.title, answer.caption);
    this.fields.replaceChildren();
    for (const field of answer.fields) {
      const label = document.createElement("label");
      const input = document.createElement("input");
      input.type = "text";
      input.size = 6;
      input.value = field.text;
      input.dataset.field = String(field.id);
      label.append(document.createTextNode(field.label + " "), input);
      this.fields.appendChild(label);
    }
    this.buttons.replaceChildren();
    // The dialog's OK (IDOK, 1) and Cancel (IDCANCEL, 2), with its own texts.
    for (const button of answer.buttons) {
      const name = button.id === 1 ? "ok" : button.id === 2 ? "cancel" : null;
      if (!name) continue;
      const element = document.createElement("button");
      element.type = name === "ok" ? "submit" : "button";
      element.dataset.button = name;
      setText(element, button.text);
      if (name === "cancel") element.addEventListener("click", () => this.press("cancel"));
      this.buttons.appendChild(element);
    }
  }

  // The dialog's message boxes: caption and text, as text.
  showMessages(messages) {
    this.message.replaceChildren();
    for (const m of messages) {
      const line = document.createElement("p");
      if (m.caption) {
        const caption = document.createElement("strong");
        setText(caption, m.caption);
        line.append(caption, document.createTextNode(" "));
      }
      line.append(document.createTextNode(m.text));
      this.message.appendChild(line);
    }
    this.message.hidden = messages.length === 0;
  }
}
