// The settings panel beside the game: what setup does (music, five modules, three
// pictures, each checked as setup checks it, written into kr2.cfg by setup's own code),
// own files dropped or chosen, and the reset to the default data. A change takes effect
// as the game starts again, as after running setup.
const krPanel = {
  element: (id) => document.getElementById(id),
  say(text) { krPanel.element("message").textContent = text; },

  // The nine lines of kr_settings_read, then the module and picture files.
  read() {
    const lines = Module.krTextCall("kr_settings_read").split("\n");
    const split = lines.indexOf("--"), second = lines.indexOf("--", split + 1);
    return { values: lines.slice(0, 9), modules: lines.slice(split + 1, second),
             pictures: lines.slice(second + 1).filter((name) => name !== "") };
  },

  fill() {
    const { values, modules, pictures } = krPanel.read();
    krPanel.element("music").checked = values[0] === "1";
    const choose = (select, names, value) => {
      select.replaceChildren(...[...new Set([value, ...names])].map((name) => new Option(name, name)));
      select.value = value;
    };
    document.querySelectorAll("#modules select").forEach((s, i) => choose(s, modules, values[1 + i]));
    document.querySelectorAll("#pictures select").forEach((s, i) => choose(s, pictures, values[6 + i]));
    krPanel.element("modules").disabled = !krPanel.element("music").checked;
  },

  async save() {
    const values = [krPanel.element("music").checked ? "1" : "2"];
    document.querySelectorAll("#modules select, #pictures select").forEach((s) => values.push(s.value));
    const refused = Module.krTextCall("kr_settings_write", values.join("\n"));
    if (refused !== "") {
      krPanel.say(`${refused}: Ei löydy`);
      return;
    }
    await krStore.put("kr2.cfg", FS.readFile("/data/kr2.cfg"));
    location.reload();
  },

  // A file the game can use under its kind is added to the data folder and kept.
  async add(file) {
    const kind = /\.mod$/i.test(file.name) ? "M" : /\.pcx$/i.test(file.name) ? "P" : "";
    if (!kind) return krText("onlyModAndPcx", file.name);
    const bytes = new Uint8Array(await file.arrayBuffer());
    const at = Module._malloc(bytes.length);
    HEAPU8.set(bytes, at);
    const usable = Module._kr_file_usable(kind.charCodeAt(0), at, bytes.length);
    Module._free(at);
    if (!usable)
      return krText(kind === "M" ? "notAModule" : "notAPicture", file.name);
    FS.writeFile("/data/" + file.name, bytes);
    await krStore.put(file.name, bytes);
    return krText("added", file.name);
  },

  async addAll(files) {
    const said = [];
    for (const file of files) said.push(await krPanel.add(file));
    krPanel.fill();
    krPanel.say(said.join("; "));
  },

  start() {
    krPanel.fill();
    krPanel.element("settings").hidden = false;
    krPanel.element("music").onchange = () => {
      krPanel.element("modules").disabled = !krPanel.element("music").checked;
    };
    krPanel.element("save").onclick = () => krPanel.save();
    krPanel.element("files").onchange = (event) => krPanel.addAll(event.target.files);
    krPanel.element("reset").onclick = async () => {
      await krStore.clear();
      location.reload();
    };
    document.addEventListener("dragover", (event) => event.preventDefault());
    document.addEventListener("drop", (event) => {
      event.preventDefault();
      krPanel.addAll(event.dataTransfer.files);
    });
  },
};
