// The page side of the browser backend, run before the program: the data folder, key and
// pointer events, the audio output and the end of the program.
Module.canvas = document.getElementById("screen");
Module.thisProgram = "kivirivi";  // the name that signs the error lines
Module.krStoredNames = Module.krStoredNames || [];
// The game starts once the stored files are laid over the data folder.
Module.noInitialRun = true;
let krRunning = false;
Module.krRunning = () => krRunning;

// The default data with the player's own files over it, as one folder.
Module.onRuntimeInitialized = async () => {
  FS.mkdir("/data");
  for (const name of FS.readdir("/defaults"))
    if (name !== "." && name !== "..") FS.writeFile("/data/" + name, FS.readFile("/defaults/" + name));
  FS.chdir("/data");
  try {
    await krLayOverStoredFiles(Module.krStoredNames);
  } catch (error) {
    Module.krStorageError = error;
  }
  krRunning = true;
  if (Module.krOnStart) Module.krOnStart();
  callMain([]);
};

// Calls an export with text arguments. (ccall cannot be used while the game sleeps in a
// wait: under Asyncify it then hands back a promise instead of the result.)
function krWithText(texts, call) {
  const pointers = texts.map((text) => {
    const size = lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  });
  try {
    return call(...pointers);
  } finally {
    pointers.forEach((pointer) => Module._free(pointer));
  }
}
// For the page: an export that takes and gives text.
Module.krTextCall = (name, ...texts) =>
  UTF8ToString(krWithText(texts, (...pointers) => Module["_" + name](...pointers)));

// ---- keyboard ----
// Keys the browser would act on itself (scroll, go back, search, reload, menus). Tab is the
// browser's: it moves the focus from the game to the buttons and the settings panel.
const krBrowserKeys = new Set(["Space", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
  "Backspace", "Home", "End", "PageUp", "PageDown", "Enter", "Escape",
  "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"]);

function krInControls(target) {
  return target instanceof Element && target.closest("input, select, button, textarea, a, label, summary");
}

// A key for the game, as from the keyboard (the page's key strip and typing come here too).
Module.krPressKey = (code, key, withModifier = false) =>
  krWithText([code, key], (c, k) => Module._kr_key_down(c, k, withModifier ? 1 : 0));

// The Esc that makes the browser give the pointer back is the browser's, not the game's,
// whether it arrives while the pointer is still locked or just after. In full screen with
// the keyboard locked the browser keeps Esc for the page, and it is the game's.
const krEscapeAfterUnlockMs = 250;
let krUnlockedAt = -Infinity;
Module.krEscapeLocked = false;
document.addEventListener("pointerlockchange", () => {
  if (!krLocked()) krUnlockedAt = performance.now();
});
function krEscapeFreesPointer(event) {
  if (event.code !== "Escape" || Module.krEscapeLocked) return false;
  if (krLocked()) {
    document.exitPointerLock();
    return true;
  }
  return performance.now() - krUnlockedAt < krEscapeAfterUnlockMs;
}

function krKeyDown(event) {
  if (!krRunning || event.code === "Tab") return;
  krStartAudio();
  if (krEscapeFreesPointer(event)) {
    event.preventDefault();
    return;
  }
  const withModifier = event.ctrlKey || event.altKey || event.metaKey;
  const taken = Module.krPressKey(event.code, event.key, withModifier);
  if (taken || (!withModifier && krBrowserKeys.has(event.code))) event.preventDefault();
}
document.addEventListener("keydown", (event) => {
  if (!krInControls(event.target)) krKeyDown(event);
});

// ---- mouse ----
// In play a click on the canvas takes the mouse; that click is not the game's. The menu
// does not read the mouse, so there the pointer stays the page's. Esc gives it back, as
// browsers insist. Touch screens tap instead (touch.js); the mouse events a browser makes
// up from a touch are left alone.
const krLocked = () => document.pointerLockElement === Module.canvas;
const krTouchMouseMs = 1000;
Module.krLastTouch = -Infinity;
const krFromTouch = () => performance.now() - Module.krLastTouch < krTouchMouseMs;

Module.canvas.addEventListener("mousedown", (event) => {
  if (!krRunning || krFromTouch()) return;
  krStartAudio();
  if (!krLocked()) {
    if (Module._kr_mouse_in_use()) Module.canvas.requestPointerLock();
    return;
  }
  Module._kr_mouse_button(event.button, 1);
});
document.addEventListener("mouseup", (event) => {
  if (krRunning && krLocked()) Module._kr_mouse_button(event.button, 0);
});
document.addEventListener("mousemove", (event) => {
  if (!krRunning || !krLocked()) return;
  Module._kr_mouse_motion(event.movementX, event.movementY, Module.canvas.clientWidth,
                          Module.canvas.clientHeight);
});
Module.canvas.addEventListener("contextmenu", (event) => event.preventDefault());

// ---- audio ----
// Started by the first key press or click, as browsers allow. The worklet asks for blocks
// as it plays; the music player mixes them here at the player's rate, which the context
// is opened at.
const krAudioRate = 44100;
const krChunkFrames = 1024;  // the script processor's, where there is no worklet
Module.krAudioAvailable = () => typeof AudioContext !== "undefined" ? 1 : 0;
Module.krAudio = null;

function krMixChunk(frames = krChunkFrames) {
  const pointer = Module._kr_mix_audio(frames) >> 1;
  const left = new Float32Array(frames), right = new Float32Array(frames);
  for (let i = 0; i < frames; ++i) {
    left[i] = HEAP16[pointer + 2 * i] / 32768;
    right[i] = HEAP16[pointer + 2 * i + 1] / 32768;
  }
  return [left, right];
}

async function krStartAudio() {
  if (Module.krAudio || Module.krMuted || !krRunning || !Module.krAudioAvailable() ||
      !Module._kr_music_wanted())
    return;
  // Larger device buffers than for interactive sound: music needs no low latency.
  const context = new AudioContext({ sampleRate: krAudioRate, latencyHint: "playback" });
  const audio = { context, framesPlayed: 0, peak: 0, stopped: false };
  Module.krAudio = audio;
  if (context.audioWorklet) {
    await context.audioWorklet.addModule("audio_worklet.js");
    if (audio.stopped) return;
    const node = new AudioWorkletNode(context, "kivirivi-output", { outputChannelCount: [2] });
    node.port.onmessage = (message) => {
      if (audio.stopped) return;
      audio.framesPlayed = message.data.framesPlayed;
      audio.peak = Math.max(audio.peak, message.data.peak);
      const block = krMixChunk(message.data.framesWanted);
      node.port.postMessage(block, [block[0].buffer, block[1].buffer]);
    };
    node.connect(context.destination);
  } else {
    const node = context.createScriptProcessor(krChunkFrames, 0, 2);
    node.onaudioprocess = (event) => {
      if (audio.stopped) return;
      const [left, right] = krMixChunk();
      event.outputBuffer.copyToChannel(left, 0);
      event.outputBuffer.copyToChannel(right, 1);
      audio.framesPlayed += krChunkFrames;
      for (const v of left) audio.peak = Math.max(audio.peak, Math.abs(v));
    };
    node.connect(context.destination);
  }
  await context.resume();
}

Module.krStartAudio = krStartAudio;

Module.krStopAudio = () => {
  if (!Module.krAudio || Module.krAudio.stopped) return;
  Module.krAudio.stopped = true;
  Module.krAudio.context.close();
};

// ---- program end ----
Module.krProgramEnded = (exitCode) => {
  krRunning = false;
  if (document.pointerLockElement) document.exitPointerLock();
  Module.krExitCode = exitCode;
  document.getElementById("ended").hidden = false;
};
