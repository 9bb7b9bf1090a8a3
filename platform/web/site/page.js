// The page around the game: its texts in Finnish like the game (English when the browser's
// language is another), the loading indicator, the message for a page opened from a file,
// the full-screen, mute and key-strip buttons, the panel folded on small screens, Esc from
// the panel back to the game, and the service worker that keeps the site for offline play.
const krTexts = {
  loading: ["Ladataan…", "Loading…"],
  loadFailed: ["Lataus epäonnistui. Yritä uudestaan.", "Loading failed. Please try again."],
  fileUrl: ["Kivirivi ei käynnisty suoraan tiedostosta: selaimet eivät anna sivun lukea sen " +
            "omia tiedostoja. Käynnistä palvelin komennolla scripts/web.sh --serve ja avaa sen " +
            "antama osoite.",
            "Kivirivi cannot start from a file: browsers do not let a page read its own files. " +
            "Serve the folder (scripts/web.sh --serve) and open the address it prints."],
  playAgain: ["Pelaa uudestaan", "Play again"],
  keyStrip: ["Pelin näppäimet", "The game's keys"],
  space: ["Väli", "Space"],
  keyboard: ["Näppäimistö", "Keyboard"],
  typing: ["Nimi", "Name"],
  fullScreen: ["Koko näyttö", "Full screen"],
  mute: ["Äänet pois", "Mute"],
  keys: ["Näppäimet", "Keys"],
  settings: ["Asetukset", "Settings"],
  music: ["Musiikki", "Music"],
  modules: ["Moduulit", "Modules"],
  pictures: ["Taustakuvat", "Background pictures"],
  save: ["Tallenna ja aloita alusta", "Save and start again"],
  addFiles: ["Lisää omia .MOD- ja .PCX-tiedostoja (tai pudota ne sivulle):",
             "Add your own .MOD or .PCX files (or drop them on the page):"],
  reset: ["Palauta oletustiedot", "Reset to the default data"],
  gameHelp: ["Näppäimistöllä: Tab siirtyy pelistä painikkeisiin ja asetuksiin, Shift+Tab " +
             "takaisin, Esc asetuksista peliin.",
             "With the keyboard: Tab moves from the game to the buttons and the settings, " +
             "Shift+Tab back, Esc from the settings to the game."],
};
// The panel's messages about a file.
Object.assign(krTexts, {
  onlyModAndPcx: [(name) => `${name}: vain .MOD-moduuleja ja .PCX-kuvia voi lisätä`,
                  (name) => `${name}: only .MOD modules and .PCX pictures can be added`],
  notAModule: [(name) => `${name}: ei moduuli, jota peli osaa soittaa`,
               (name) => `${name}: not a module the game can play`],
  notAPicture: [(name) => `${name}: ei 320 x 200 -kokoinen 256-värinen PCX-kuva`,
                (name) => `${name}: not a 320 x 200, 256-colour PCX picture`],
  badName: [(name) => `${name}: nimi, jota peli ei osaa listata: vain koodisivun 437 merkkejä, ` +
                      "ei ohjausmerkkejä, enintään 255 tavua",
            (name) => `${name}: a name the game cannot list: code page 437 letters only, ` +
                      "no control characters, at most 255 bytes"],
  tooLarge: [(name, limit) => `${name}: liian suuri, peli ottaa enintään ${limit / 1048576} MiB`,
             (name, limit) => `${name}: too large, the game takes at most ${limit / 1048576} MiB`],
  notAdded: [(name, why) => `${name}: ei lisätty, ${why}`, (name, why) => `${name}: not added, ${why}`],
  added: [(name) => `${name} lisätty`, (name) => `${name} added`],
  remove: ["Poista", "Remove"],
  removeName: [(name) => `Poista ${name}`, (name) => `Remove ${name}`],
  removed: [(name) => `${name} poistettu`, (name) => `${name} removed`],
  notRemoved: [(name, why) => `${name} jäi poistamatta: ${why}`,
               (name, why) => `${name} was not removed: ${why}`],
  inUse: [(name) => `${name} on tallennetuissa asetuksissa: valitse toinen ja tallenna ensin`,
          (name) => `${name} is in the saved settings: choose another and save first`],
  notFound: [(name) => `${name}: Ei löydy`, (name) => `${name}: not found`],
  notSaved: [(why) => `Asetuksia ei tallennettu: ${why}.`,
             (why) => `The settings were not saved: ${why}.`],
  notKept: [(why) => `Omia tiedostoja ja asetuksia ei voi säilyttää: ${why}.`,
            (why) => `Own files and settings cannot be kept: ${why}.`],
  notReset: [(why) => `Omia tiedostoja ei poistettu: ${why}.`,
             (why) => `The own files were not removed: ${why}.`],
  storageFull: ["selaimen tila tälle sivulle on täynnä", "the browser's storage for this page is full"],
  storageUnavailable: [(name) => `selaimen tallennustila ei ole käytettävissä (${name})`,
                       (name) => `the browser's storage is unavailable (${name})`],
  paletteNote: ["Kuva tuo omat 256 väriään: kun se on taustana, myös valikko ja ruudukko " +
                "näkyvät niiden läpi.",
                "A picture brings its own 256 colours: once it is the background, the menu " +
                "and the board are shown through them too."],
  ownFiles: ["Omat tiedostot", "Own files"],
});
for (let n = 1; n <= 5; ++n) krTexts["module" + n] = [`Moduuli ${n}`, `Module ${n}`];
for (let n = 1; n <= 3; ++n) krTexts["picture" + n] = [`Taustakuva ${n}`, `Background picture ${n}`];

const krFinnish = /^fi\b/i.test(navigator.language || "");
// A text of the page in the reader's language; a message is made from its arguments.
function krText(key, ...args) {
  const text = krTexts[key][krFinnish ? 0 : 1];
  return typeof text === "function" ? text(...args) : text;
}

const krPage = {
  element: (id) => document.getElementById(id),
  wideScreen: matchMedia("(min-width: 56rem)"),
  touchDevice: matchMedia("(any-pointer: coarse)").matches || navigator.maxTouchPoints > 0,
  mutedKey: "kivirivi-muted",

  translate() {
    document.documentElement.lang = krFinnish ? "fi" : "en";
    for (const element of document.querySelectorAll("[data-text]"))
      element.textContent = krText(element.dataset.text);
    for (const element of document.querySelectorAll("[data-label]"))
      element.setAttribute("aria-label", krText(element.dataset.label));
  },

  // A page from file:// cannot fetch its program and data.
  canRun() {
    if (location.protocol !== "file:") return true;
    krPage.element("loading").hidden = true;
    krPage.element("file-message").hidden = false;
    return false;
  },

  // Emscripten's progress lines: "Downloading data... (loaded/total)", then "".
  loading(status) {
    const progress = krPage.element("loading-progress");
    const counts = /\((\d+)\/(\d+)\)/.exec(status);
    if (counts && Number(counts[2]) > 0) {
      progress.max = Number(counts[2]);
      progress.value = Number(counts[1]);
    }
  },

  failed() {
    const loading = krPage.element("loading");
    loading.hidden = false;
    loading.textContent = krText("loadFailed");
  },

  started() {
    krPage.element("loading").hidden = true;
    Module.krMuted = krPage.storedMuted();
    krPage.showPressed("mute", Module.krMuted);
  },

  showPressed: (id, pressed) => krPage.element(id).setAttribute("aria-pressed", String(pressed)),

  storedMuted() {
    try {
      return localStorage.getItem(krPage.mutedKey) === "1";
    } catch {
      return false;
    }
  },

  toggleMute() {
    Module.krMuted = !Module.krMuted;
    krPage.showPressed("mute", Module.krMuted);
    try {
      localStorage.setItem(krPage.mutedKey, Module.krMuted ? "1" : "0");
    } catch {
      // A browser that keeps nothing still mutes this visit.
    }
    const audio = Module.krAudio;
    if (Module.krMuted) {
      if (audio && !audio.stopped) audio.context.suspend();
    } else if (audio) {
      if (!audio.stopped) audio.context.resume();
    } else {
      Module.krStartAudio();
    }
  },

  // Full screen for the picture, its keys and buttons; where the browser can lock the
  // keyboard, Esc and the function keys are the game's there.
  async toggleFullScreen() {
    if (document.fullscreenElement) {
      await document.exitFullscreen();
      return;
    }
    await krPage.element("game").requestFullscreen({ navigationUI: "hide" });
    if (navigator.keyboard && navigator.keyboard.lock) {
      const keys = ["Escape", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"];
      await navigator.keyboard.lock(keys).then(() => { Module.krEscapeLocked = true; }, () => {});
    }
  },

  fullScreenChanged() {
    const full = document.fullscreenElement !== null;
    krPage.showPressed("full-screen", full);
    if (!full) {
      Module.krEscapeLocked = false;
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    }
  },

  showKeys(shown) {
    document.documentElement.classList.toggle("keys-shown", shown);
    krPage.showPressed("show-keys", shown);
  },

  init() {
    krPage.translate();
    krPage.showKeys(krPage.touchDevice);
    krPage.element("show-keys").onclick = () =>
      krPage.showKeys(!document.documentElement.classList.contains("keys-shown"));
    krPage.element("mute").onclick = () => krPage.toggleMute();
    const fullScreen = krPage.element("full-screen");
    fullScreen.hidden = !document.fullscreenEnabled;
    fullScreen.onclick = () => krPage.toggleFullScreen().catch(() => {});
    document.addEventListener("fullscreenchange", krPage.fullScreenChanged);
    // The panel is open beside a wide picture and folded under a narrow one.
    const fold = () => { krPage.element("settings-fold").open = krPage.wideScreen.matches; };
    fold();
    krPage.wideScreen.addEventListener("change", fold);
    // Esc in the buttons or the panel takes the focus back to the game.
    for (const id of ["toolbar", "settings"])
      krPage.element(id).addEventListener("keydown", (event) => {
        if (event.key !== "Escape") return;
        event.preventDefault();
        krPage.element("screen").focus();
      });
    if ("serviceWorker" in navigator && location.protocol !== "file:")
      navigator.serviceWorker.register("service_worker.js").catch(() => {});
  },
};
krPage.init();
