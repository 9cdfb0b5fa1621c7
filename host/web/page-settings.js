// The player's settings in the page: the text of the game's settings file,
// kept in the page's own storage, put where the game looks for the file
// before each game (the file of the page's memory under emscripten's
// home folder) and kept again at its end, with what the game wrote back.
// The panel shows and sets the file's keys in that text: the first line of
// a key gets the new value, its comment kept; a key without a line gets
// one at the end; every other line stays as it is, as the game itself
// writes the file.
"use strict";

window.quibbletronixSettings = (() => {
  const storageKey = "quibbletronix.settings";
  const path = "/home/web_user/.config/quibbletronix/settings.ini";
  const defaults = { mouse_sensitivity: "1", mouse_invert_y: "no", aa: "off", fit: "aspect", color16: "no",
                     volume: "70", hints: "yes", pause_on_focus_loss: "yes" };

  const stored = () => { try { return localStorage.getItem(storageKey); } catch (error) { return null; } };
  const keep = text => {
    if (!text) return;
    try { localStorage.setItem(storageKey, text); } catch (error) { console.warn(`settings not kept: ${error.message}`); }
  };

  // A "key = value" line's key and where its value is, as the game reads
  // it: a '#' first on the line makes a comment, and one at the value's
  // start or after a blank ends the value.
  function takeApart(line) {
    const trimmed = line.trim();
    const equals = line.indexOf("=");
    if (!trimmed || trimmed[0] === "#" || equals < 0) return null;
    const key = line.slice(0, equals).replace(/^\uFEFF/, "").trim();
    let end = line.length;
    for (let i = equals + 1; i < line.length; i++) {
      if (line[i] === "#" && (i === equals + 1 || line[i - 1] === " " || line[i - 1] === "\t")) { end = i; break; }
    }
    let begin = equals + 1;
    while (begin < end && (line[begin] === " " || line[begin] === "\t")) begin++;
    while (end > begin && (line[end - 1] === " " || line[end - 1] === "\t")) end--;
    return { key, value: line.slice(begin, end), begin, end };
  }
  const linesOf = text => text.match(/[^\r\n]*(\r\n|\r|\n|$)/g).filter((line, i, all) => line || i < all.length - 1);
  const body = line => line.replace(/[\r\n]+$/, "");

  function valueOf(text, key) {
    for (const line of linesOf(text)) {
      const parts = takeApart(body(line));
      if (parts && parts.key === key) return parts.value;
    }
    return null;
  }

  function withValue(text, key, value) {
    const lines = linesOf(text);
    for (let i = 0; i < lines.length; i++) {
      const line = body(lines[i]);
      const parts = takeApart(line);
      if (parts && parts.key === key) {
        lines[i] = line.slice(0, parts.begin) + value + line.slice(parts.end) + lines[i].slice(line.length);
        return lines.join("");
      }
    }
    const ending = text && !/[\r\n]$/.test(text) ? "\n" : "";
    return text + ending + `${key} = ${value}\n`;
  }

  // The panel: each field is named for its key.
  const form = document.getElementById("settings-form");
  const yes = value => /^(yes|on|true|1)$/i.test(value || "");
  function showValues() {
    const text = stored() || "";
    for (const field of form.elements) {
      if (!field.name) continue;
      const value = valueOf(text, field.name) ?? defaults[field.name];
      if (field.type === "checkbox") field.checked = yes(value);
      else if (field.name === "aa") field.value = /^[234]$/.test(value) ? value : "off";
      else field.value = field.tagName === "SELECT" ? value.toLowerCase() : value;
    }
  }
  form.addEventListener("change", event => {
    const field = event.target;
    if (!field.name) return;
    if (field.type === "number" && !field.checkValidity()) return;
    const value = field.type === "checkbox" ? (field.checked ? "yes" : "no") : field.value;
    keep(withValue(stored() || "", field.name, value));
  });
  document.getElementById("settings-reset").onclick = () => {
    let text = stored() || "";
    for (const [key, value] of Object.entries(defaults)) if (valueOf(text, key) !== null) text = withValue(text, key, value);
    keep(text);
    showValues();
  };
  showValues();

  return { path, text: stored, keep: text => { keep(text); showValues(); } };
})();
