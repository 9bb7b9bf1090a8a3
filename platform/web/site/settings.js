// The settings panel beside the game: what setup does (music, five modules, three
// pictures, each checked as setup checks it, written into kr2.cfg by setup's own code),
// own files dropped or chosen, checked by setup's own check, each removable, and the reset
// to the default data. A change takes effect as the game starts again, as after running
// setup. A store that fails says so here; nothing is then taken as kept.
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
    krPanel.listOwnFiles(values.slice(1));
  },

  // The stored modules and pictures, each with its remove button.
  listOwnFiles(chosen) {
    const inUse = new Set(chosen.map((name) => name.toUpperCase()));
    const items = Module.krStoredNames.filter((name) => name !== "kr2.cfg").sort().map((name) => {
      const item = document.createElement("li");
      const remove = document.createElement("button");
      remove.textContent = krText("remove");
      remove.setAttribute("aria-label", krText("removeName", name));
      remove.onclick = () => krPanel.remove(name, inUse.has(name.toUpperCase()));
      item.append(name + " ", remove);
      return item;
    });
    krPanel.element("own-files").replaceChildren(...items);
  },

  async save() {
    const values = [krPanel.element("music").checked ? "1" : "2"];
    document.querySelectorAll("#modules select, #pictures select").forEach((s) => values.push(s.value));
    const refused = Module.krTextCall("kr_settings_write", values.join("\n"));
    if (refused !== "") {
      krPanel.say(krText("notFound", refused));
      return;
    }
    try {
      await krStore.put("kr2.cfg", FS.readFile("/data/kr2.cfg"));
    } catch (error) {
      krPanel.say(krText("notSaved", krStorageProblem(error)));
      return;
    }
    location.reload();
  },

  // A file the game can use under its kind is kept, then added to the data folder.
  async add(file) {
    const shown = file.name.replace(/[\x00-\x1f\x7f]/g, "?");
    const kind = /\.mod$/i.test(file.name) ? "M" : /\.pcx$/i.test(file.name) ? "P" : "";
    if (!kind) return krText("onlyModAndPcx", shown);
    const code = kind.charCodeAt(0);
    const limit = Module._kr_own_file_limit(code);
    // Refused before it is read: the game would refuse it as it opens it.
    if (file.size > limit) return krText("tooLarge", shown, limit);
    const bytes = new Uint8Array(await file.arrayBuffer());
    const at = Module._malloc(bytes.length);
    HEAPU8.set(bytes, at);
    const verdict = krWithText([file.name], (name) => Module._kr_own_file_check(code, name, at, bytes.length));
    Module._free(at);
    if (verdict !== 0) return krText(["", "badName", "tooLarge", "notAPicture", "notAModule"][verdict], shown, limit);
    try {
      await krStore.put(file.name, bytes);
    } catch (error) {
      return krText("notAdded", shown, krStorageProblem(error));
    }
    krStandIns.standIn(file.name);
    if (!Module.krStoredNames.includes(file.name)) Module.krStoredNames.push(file.name);
    return krText("added", shown);
  },

  async addAll(files) {
    const said = [];
    for (const file of files) said.push(await krPanel.add(file));
    krPanel.fill();
    krPanel.say(said.join("; "));
  },

  // A file the saved settings name stays: the game would not find it at its next start.
  async remove(name, inUse) {
    if (inUse) {
      krPanel.say(krText("inUse", name));
      return;
    }
    try {
      await krStore.remove(name);
    } catch (error) {
      krPanel.say(krText("notRemoved", name, krStorageProblem(error)));
      return;
    }
    FS.unlink("/data/" + name);
    krStandIns.forget(name);
    // An own file of a default's name gives the default back.
    if (FS.analyzePath("/defaults/" + name).exists) FS.writeFile("/data/" + name, FS.readFile("/defaults/" + name));
    Module.krStoredNames = Module.krStoredNames.filter((stored) => stored !== name);
    krPanel.fill();
    krPanel.say(krText("removed", name));
  },

  start() {
    krPanel.fill();
    krPanel.element("settings").hidden = false;
    if (Module.krStorageError)
      krPanel.say(krText("notKept", krStorageProblem(Module.krStorageError)));
    krPanel.element("music").onchange = () => {
      krPanel.element("modules").disabled = !krPanel.element("music").checked;
    };
    krPanel.element("save").onclick = () => krPanel.save();
    krPanel.element("files").onchange = (event) => krPanel.addAll(event.target.files);
    krPanel.element("reset").onclick = async () => {
      try {
        await krStore.clear();
      } catch (error) {
        krPanel.say(krText("notReset", krStorageProblem(error)));
        return;
      }
      location.reload();
    };
    document.addEventListener("dragover", (event) => event.preventDefault());
    document.addEventListener("drop", (event) => {
      event.preventDefault();
      krPanel.addAll(event.dataTransfer.files);
    });
  },
};
