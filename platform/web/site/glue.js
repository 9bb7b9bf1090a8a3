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
  // The page's own arguments, as a link asks for them (online.js).
  callMain(Module.arguments || []);
};

// Calls an export with text arguments. (ccall cannot be used while the game sleeps in a
// wait: under Asyncify it then hands back a promise instead of the result.) While the page
// calls, nothing in the game may wait.
let krPageCalls = 0;
function krWithText(texts, call) {
  const pointers = texts.map((text) => {
    const size = lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  });
  ++krPageCalls;
  try {
    return call(...pointers);
  } finally {
    --krPageCalls;
    pointers.forEach((pointer) => Module._free(pointer));
  }
}
// For the page: an export that takes and gives text.
Module.krTextCall = (name, ...texts) =>
  UTF8ToString(krWithText(texts, (...pointers) => Module["_" + name](...pointers)));

// ---- display ----
// The picture as the VGA adapter shows it: the 8-bit plane through its 256 colours. With
// WebGL the plane is a one-byte texture and the colours a 256 x 1 one that the GPU looks
// each pixel up in, so a change of colours (a fade) uploads 1 KB and changed rows a byte a
// pixel; without WebGL the changed rectangle is copied into a 2D canvas. WebGL drawn
// in software, without a GPU, costs the browser several times the 2D canvas: then the 2D
// canvas too (the page's tests set krSoftwareWebGl to try the WebGL path all the same).
// The canvas keeps the picture's own size; the page scales it with sharp pixels.
const krWebGlOptions = { alpha: false, antialias: false, depth: false, stencil: false,
                         premultipliedAlpha: false };

// Asked on a canvas of its own, since a canvas that has had a WebGL context can have no other.
function krWebGlOnGpu() {
  const gl = document.createElement("canvas").getContext("webgl", krWebGlOptions);
  if (!gl) return false;
  const info = gl.getExtension("WEBGL_debug_renderer_info");
  const renderer = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
  const lose = gl.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();
  return !/SwiftShader|llvmpipe|softpipe|software/i.test(renderer);
}

// Asked while the game loads: a first WebGL context takes the browser a while to make.
const krPresentWithWebGl = window.krSoftwareWebGl || krWebGlOnGpu();

function krWebGlPresenter(canvas) {
  if (!krPresentWithWebGl) return null;
  const gl = canvas.getContext("webgl", krWebGlOptions);
  if (!gl) return null;
  const shader = (type, source) => {
    const made = gl.createShader(type);
    gl.shaderSource(made, source);
    gl.compileShader(made);
    return made;
  };
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER, `
    attribute vec2 corner;
    varying vec2 at;
    void main() {
      at = vec2(corner.x, 1.0 - corner.y);
      gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    }`));
  // The colours come as the game keeps them, XRGB words: blue, green, red, unused bytes.
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER, `
    #ifdef GL_FRAGMENT_PRECISION_HIGH
    precision highp float;
    #else
    precision mediump float;
    #endif
    uniform sampler2D plane, colours;
    varying vec2 at;
    void main() {
      float index = texture2D(plane, at).r * 255.0;
      vec4 xrgb = texture2D(colours, vec2((index + 0.5) / 256.0, 0.5));
      gl_FragColor = vec4(xrgb.b, xrgb.g, xrgb.r, 1.0);
    }`));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
  gl.useProgram(program);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 0, 1, 0, 0, 1, 1, 1]), gl.STATIC_DRAW);
  const corner = gl.getAttribLocation(program, "corner");
  gl.enableVertexAttribArray(corner);
  gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
  gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
  const texture = (unit, name) => {
    gl.activeTexture(gl.TEXTURE0 + unit);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.uniform1i(gl.getUniformLocation(program, name), unit);
  };
  texture(1, "colours");
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 256, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
  texture(0, "plane");  // unit 0 stays active for the plane's uploads
  const draw = () => gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  let planeSize = "";
  return {
    present(indices, width, height, firstRow, rows, colours, coloursChanged) {
      if (planeSize !== width + "x" + height) {
        planeSize = width + "x" + height;
        canvas.width = width;
        canvas.height = height;
        gl.viewport(0, 0, width, height);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.LUMINANCE, width, height, 0, gl.LUMINANCE,
                      gl.UNSIGNED_BYTE, null);
      }
      if (rows > 0)
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, firstRow, width, rows, gl.LUMINANCE, gl.UNSIGNED_BYTE,
                         HEAPU8.subarray(indices + firstRow * width, indices + (firstRow + rows) * width));
      if (coloursChanged) {
        gl.activeTexture(gl.TEXTURE1);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGBA, gl.UNSIGNED_BYTE,
                         HEAPU8.subarray(colours, colours + 1024));
        gl.activeTexture(gl.TEXTURE0);
      }
      draw();
    },
    // The drawing buffer is the browser's once the page's task ends: drawn again to be read.
    readPixels(x, y, width, height) {
      draw();
      const upsideDown = new Uint8Array(width * height * 4);
      gl.readPixels(x, canvas.height - y - height, width, height, gl.RGBA, gl.UNSIGNED_BYTE, upsideDown);
      const pixels = new Uint8Array(upsideDown.length), row = width * 4;
      for (let r = 0; r < height; ++r)
        pixels.set(upsideDown.subarray((height - 1 - r) * row, (height - r) * row), r * row);
      return pixels;
    },
  };
}

// The game converts the changed rectangle to RGBA itself (kr_canvas_pixels), and only that
// rectangle is copied into the canvas; new colours change every pixel. A desynchronized
// canvas goes to the screen on its own, without the page's frame (style, paint, commit)
// that a change of an ordinary canvas costs the browser each time.
function krCanvasPresenter(canvas) {
  const context = canvas.getContext("2d", { alpha: false, desynchronized: true });
  return {
    present(indices, width, height, firstRow, rows, colours, coloursChanged, firstColumn, columns) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      if (coloursChanged) [firstColumn, firstRow, columns, rows] = [0, 0, width, height];
      if (rows === 0 || columns === 0) return;
      const pixels = Module._kr_canvas_pixels(firstColumn, firstRow, columns, rows);
      if (!pixels) return;
      const rgba = new Uint8ClampedArray(HEAPU8.buffer, pixels, columns * rows * 4);
      context.putImageData(new ImageData(rgba, columns, rows), firstColumn, firstRow);
    },
    readPixels: (x, y, width, height) => context.getImageData(x, y, width, height).data,
  };
}

Module.krPresenter = null;
Module.krPresent = (...picture) => {
  Module.krPresenter ||= krWebGlPresenter(Module.canvas) || krCanvasPresenter(Module.canvas);
  Module.krPresenter.present(...picture);
};
// For the page's tests: the picture shown, as RGBA rows from the top.
Module.krReadPixels = (x, y, width, height) =>
  Module.krPresenter ? Module.krPresenter.readPixels(x, y, width, height) : null;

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
// Started by the first key press or click, as browsers allow. The music player mixes the
// music here in blocks of about 93 ms at its rate, which the context is opened at, and the
// blocks are queued as buffers that the browser plays by itself: no script of the page runs
// on the audio thread. Each block that ends has another mixed, so that the output's own
// buffer and two blocks more stay queued and the page's thread wakes for the music about
// ten times a second, hidden or not.
const krAudioRate = 44100;
const krBlockFrames = 4096;
const krBlocksBeyondOutput = 2;
// The output's buffer, in seconds: music needs no low latency, and a buffer of 0.1 s has
// the browser's audio threads wake a quarter as often as its "playback" hint (23 ms), at
// about 0.3 s from a mix to the ear.
const krOutputLatency = 0.1;
Module.krAudioAvailable = () => typeof AudioContext !== "undefined" ? 1 : 0;
Module.krAudio = null;

function krQueueBlock(audio) {
  const context = audio.context;
  const buffer = context.createBuffer(2, krBlockFrames, krAudioRate);
  const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
  const samples = Module._kr_mix_audio(krBlockFrames) >> 1;
  let peak = 0;
  for (let i = 0; i < krBlockFrames; ++i) {
    left[i] = HEAP16[samples + 2 * i] / 32768;
    right[i] = HEAP16[samples + 2 * i + 1] / 32768;
    peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
  }
  const source = context.createBufferSource();
  source.buffer = buffer;
  source.connect(context.destination);
  source.onended = () => {
    if (audio.stopped) return;
    audio.framesPlayed += krBlockFrames;
    audio.peak = Math.max(audio.peak, peak);
    krQueueBlock(audio);
  };
  // Each block starts on the frame the one before ends; after a gap (the page's thread was
  // held too long: counted, for the page's tests) as soon as it can.
  const now = Math.ceil(context.currentTime * krAudioRate);
  if (audio.queuedFrames > 0 && now > audio.queuedFrames) ++audio.gaps;
  audio.queuedFrames = Math.max(audio.queuedFrames, now);
  source.start(audio.queuedFrames / krAudioRate);
  audio.queuedFrames += krBlockFrames;
}

async function krStartAudio() {
  if (Module.krAudio || Module.krMuted || !krRunning || !Module.krAudioAvailable() ||
      !Module._kr_music_wanted())
    return;
  const context = new AudioContext({ sampleRate: krAudioRate, latencyHint: krOutputLatency });
  const audio = { context, framesPlayed: 0, peak: 0, queuedFrames: 0, gaps: 0, stopped: false };
  Module.krAudio = audio;
  // The output takes its buffer at once, and the next block is mixed only when one ends.
  // A browser that does not tell its buffer gets the blocks beyond it alone.
  const outputBlocks = Math.ceil(((context.baseLatency || 0) * krAudioRate) / krBlockFrames);
  for (let i = 0; i < outputBlocks + krBlocksBeyondOutput; ++i) krQueueBlock(audio);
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
