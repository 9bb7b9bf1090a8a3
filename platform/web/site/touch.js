// Touch screens: a tap on the picture is a mouse move to that point and a click (on the
// start-up report, which waits for any key, it is a key press); the key strip under the
// picture gives the game's keys; the device's own keyboard types the players' names.
const krTouch = {
  element: (id) => document.getElementById(id),
  slideLimit: 16,  // CSS pixels a finger may slide and still tap
  down: null,  // the finger on the picture: its id and where it went down
  typed: "",  // the typing field's text as the game has had it
  watch: 0,

  ready: () => typeof Module !== "undefined" && Module.krRunning && Module.krRunning(),

  press(code, key) {
    Module.krStartAudio();
    Module.krPressKey(code, key);
  },

  // The menu does not read the mouse: there a tap does nothing.
  tap(event) {
    const box = krTouch.element("screen").getBoundingClientRect();
    Module.krStartAudio();
    if (Module._kr_mouse_tap(event.clientX - box.left, event.clientY - box.top, box.width, box.height))
      return;
    if (!Module._kr_graphics_mode()) krTouch.press("Space", " ");
  },

  pointerDown(event) {
    if (event.pointerType === "mouse") return;
    Module.krLastTouch = performance.now();
    event.preventDefault();
    krTouch.down = { id: event.pointerId, x: event.clientX, y: event.clientY };
  },

  pointerUp(event) {
    if (event.pointerType === "mouse") return;
    Module.krLastTouch = performance.now();
    const down = krTouch.down;
    krTouch.down = null;
    if (!down || down.id !== event.pointerId || !krTouch.ready()) return;
    if (Math.hypot(event.clientX - down.x, event.clientY - down.y) > krTouch.slideLimit) return;
    krTouch.tap(event);
  },

  // F2 and F3 in the menu open a name field: the device's keyboard comes up for it.
  stripKey(button) {
    if (!krTouch.ready()) return;
    const code = button.dataset.code || "";
    krTouch.press(code, button.dataset.key || code);
    if (code === "Enter" || code === "Escape") krTouch.element("typing").blur();
    if ((code === "F2" || code === "F3") && Module._kr_graphics_mode() && !Module._kr_mouse_in_use())
      krTouch.startTyping();
  },

  startTyping() {
    const typing = krTouch.element("typing");
    typing.value = krTouch.typed = "";
    typing.focus({ preventScroll: true });
  },

  // The field's new text against what the game has: Backspaces for what went, then the
  // characters that came (a keyboard's corrections and completions arrive this way too).
  typingChanged() {
    const now = krTouch.element("typing").value, was = krTouch.typed;
    let same = 0;
    while (same < was.length && same < now.length && was[same] === now[same]) ++same;
    for (let i = same; i < was.length; ++i) krTouch.press("Backspace", "Backspace");
    for (const character of now.slice(same)) krTouch.press("", character);
    krTouch.typed = now;
  },

  // Text comes as input events; keys that type none go to the game. A device keyboard may
  // give no code, so the key names it.
  typingKeyDown(event) {
    const typing = krTouch.element("typing");
    if (event.isComposing || [...event.key].length === 1 || event.ctrlKey || event.metaKey ||
        ["Unidentified", "Process", "Dead", "Tab", "Shift", "Control", "Alt", "Meta"].includes(event.key))
      return;
    if (event.key === "Backspace" && typing.value !== "") return;  // an input event deletes it
    event.preventDefault();
    if (krTouch.ready()) krTouch.press(event.code || event.key, event.key);
    if (event.key === "Enter" || event.key === "Escape") typing.blur();
  },

  // The keyboard goes away when the name field has: in play, or after the program ended.
  watchTyping() {
    const typing = krTouch.element("typing");
    if (!krTouch.ready() || Module._kr_mouse_in_use() || !Module._kr_graphics_mode()) typing.blur();
  },

  init() {
    const canvas = krTouch.element("screen");
    canvas.addEventListener("pointerdown", krTouch.pointerDown);
    canvas.addEventListener("pointerup", krTouch.pointerUp);
    canvas.addEventListener("pointercancel", () => { krTouch.down = null; });
    for (const button of krTouch.element("key-strip").querySelectorAll("button")) {
      button.tabIndex = -1;
      // The focus stays where it is, so that the device's keyboard stays up.
      button.addEventListener("pointerdown", (event) => event.preventDefault());
      button.addEventListener("mousedown", (event) => event.preventDefault());
      button.addEventListener("click", () =>
        button.id === "type-key" ? krTouch.startTyping() : krTouch.stripKey(button));
    }
    const typing = krTouch.element("typing");
    typing.addEventListener("input", krTouch.typingChanged);
    typing.addEventListener("keydown", krTouch.typingKeyDown);
    typing.addEventListener("focus", () => {
      krTouch.watch = setInterval(krTouch.watchTyping, 250);
    });
    typing.addEventListener("blur", () => {
      clearInterval(krTouch.watch);
      typing.value = krTouch.typed = "";
    });
  },
};
krTouch.init();
