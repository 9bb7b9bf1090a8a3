// Bare pages with no game, for the floor under the game's figures: what the browser itself
// spends on a page that plays music as the game opens its audio, on one that changes a
// 320 x 200 canvas shown at the native window's size once a retrace as the game presents
// the saver, and on one that does nothing. Each is set up on about:blank in a fresh tab.

// Wakes once a retrace, on the game's clock (its retrace wait sets a timer so).
function retraceTimer(tick) {
  const period = 1000 / 70.086;
  const wake = () => {
    tick();
    const now = performance.now();
    setTimeout(wake, Math.ceil((Math.floor(now / period) + 1) * period - now));
  };
  wake();
}

// The floor of any page that wakes once a retrace, as the game does: nothing but the timer.
function bareTimer() {
  retraceTimer(() => {});
}

// A second of a chord, looped by the browser: no script runs while it plays. The context
// is the game's: its sample rate and latency hint.
function loopedMusic(latencyHint) {
  document.addEventListener("keydown", async () => {
    if (window.krFloorAudio) return;
    const rate = 44100;
    const context = new AudioContext({ sampleRate: rate, latencyHint });
    window.krFloorAudio = context;
    const buffer = context.createBuffer(2, rate, rate);
    for (let channel = 0; channel < 2; ++channel) {
      const samples = buffer.getChannelData(channel);
      for (let i = 0; i < rate; ++i)
        samples[i] = 0.2 * (Math.sin((2 * Math.PI * 220 * i) / rate) +
                            Math.sin((2 * Math.PI * (330 + channel) * i) / rate));
    }
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.loop = true;
    source.connect(context.destination);
    source.start();
    await context.resume();
  });
}

// A 320 x 200 canvas at 960 x 720 CSS px with sharp pixels, as the page shows the saver:
// 400 stars move a pixel each retrace and the whole picture is put into the canvas. present
// chooses how: "timer" (a desynchronized 2D canvas, at the game's retrace wake),
// "synchronized" (the same, an ordinary 2D canvas), "frame" and "synchronized frame" (the
// timer keeps the pace, requestAnimationFrame presents at most once a frame), "smooth"
// (scaled without sharp pixels), "shown size" (a canvas of 960 x 720 that the picture is
// scaled into), "worker" (an OffscreenCanvas drawn in a worker) or "webgl" (the picture
// as a texture, drawn by the browser's WebGL).
function starCanvas(present) {
  const width = 320, height = 200;
  const canvas = document.createElement("canvas");
  const shownSize = present === "shown size";
  canvas.width = shownSize ? 960 : width;
  canvas.height = shownSize ? 720 : height;
  canvas.style.cssText = "display:block;width:960px;height:720px;" +
                         (present === "smooth" ? "" : "image-rendering:pixelated");
  document.body.style.margin = "0";
  document.body.style.background = "#000";
  document.body.append(canvas);
  window.krFloorPresents = 0;
  // The picture's pixels and a step of its stars, in this page or in a worker.
  function stars(width, height) {
    const pixels = new Uint32Array(width * height);
    const all = Array.from({ length: 400 }, (_, i) => ({ x: (i * 97) % width, y: (i * 41) % height }));
    return {
      pixels,
      step() {
        pixels.fill(0xff000000);
        for (const star of all) {
          star.x = (star.x + 1) % width;
          pixels[star.y * width + star.x] = 0xffffffff;
        }
      },
    };
  }
  if (present === "worker") {
    const offscreen = canvas.transferControlToOffscreen();
    const source = `${retraceTimer}\n${stars}\n` +
      `onmessage = (event) => {
         const canvas = event.data, picture = stars(canvas.width, canvas.height);
         const context = canvas.getContext("2d", { alpha: false, desynchronized: true });
         const image = new ImageData(new Uint8ClampedArray(picture.pixels.buffer), canvas.width, canvas.height);
         let presents = 0;
         retraceTimer(() => { picture.step(); context.putImageData(image, 0, 0); postMessage(++presents); });
       };`;
    const worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
    worker.onmessage = (event) => { window.krFloorPresents = event.data; };
    worker.postMessage(offscreen, [offscreen]);
    return;
  }
  const picture = stars(width, height);
  if (present === "webgl") {
    const gl = canvas.getContext("webgl", { alpha: false, antialias: false, depth: false });
    const shader = (type, source) => {
      const made = gl.createShader(type);
      gl.shaderSource(made, source);
      gl.compileShader(made);
      return made;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER, `attribute vec2 c; varying vec2 at;
      void main() { at = vec2(c.x, 1.0 - c.y); gl_Position = vec4(c * 2.0 - 1.0, 0.0, 1.0); }`));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER, `precision mediump float;
      uniform sampler2D p; varying vec2 at; void main() { gl_FragColor = texture2D(p, at); }`));
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 0, 1, 0, 0, 1, 1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    const bytes = new Uint8Array(picture.pixels.buffer);
    retraceTimer(() => {
      picture.step();
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      ++window.krFloorPresents;
    });
    return;
  }
  const synchronized = present.startsWith("synchronized");
  const context = canvas.getContext("2d", { alpha: false, desynchronized: !synchronized });
  const image = new ImageData(new Uint8ClampedArray(picture.pixels.buffer), width, height);
  let put = () => context.putImageData(image, 0, 0);
  if (shownSize) {
    const small = new OffscreenCanvas(width, height).getContext("2d", { alpha: false });
    context.imageSmoothingEnabled = false;
    put = () => {
      small.putImageData(image, 0, 0);
      context.drawImage(small.canvas, 0, 0, 960, 720);
    };
  }
  const presentNow = () => {
    put();
    ++window.krFloorPresents;
  };
  if (!present.endsWith("frame")) {
    retraceTimer(() => {
      picture.step();
      presentNow();
    });
    return;
  }
  let due = false;
  retraceTimer(() => {
    picture.step();
    if (due) return;
    due = true;
    requestAnimationFrame(() => {
      due = false;
      presentNow();
    });
  });
}

// Each row: its name, and what the bare page runs (null: nothing at all).
export const floorPages = [
  { name: "floor: nothing", setup: null },
  { name: "floor: timer", setup: [bareTimer] },
  { name: "floor: music only", setup: [loopedMusic, "playback"], key: true },
  { name: "floor: music, 0.1 s", setup: [loopedMusic, 0.1], key: true },
  { name: "floor: music, 0.2 s", setup: [loopedMusic, 0.2], key: true },
  { name: "floor: music, 0.5 s", setup: [loopedMusic, 0.5], key: true },
  { name: "floor: 70 Hz canvas", setup: [starCanvas, "timer"] },
  { name: "floor: 70 Hz synchronized", setup: [starCanvas, "synchronized"] },
  { name: "floor: canvas per frame", setup: [starCanvas, "frame"] },
  { name: "floor: synchronized per frame", setup: [starCanvas, "synchronized frame"] },
  { name: "floor: 70 Hz smoothed", setup: [starCanvas, "smooth"] },
  { name: "floor: 70 Hz at shown size", setup: [starCanvas, "shown size"] },
  { name: "floor: 70 Hz in a worker", setup: [starCanvas, "worker"] },
  { name: "floor: 70 Hz webgl", setup: [starCanvas, "webgl"] },
];

// Opens the bare page of a row; the functions above go to the page as their source.
export async function openFloorPage(browser, row) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto("about:blank");
  if (row.setup) {
    const [run, argument] = row.setup;
    await page.evaluate(`${retraceTimer}\n(${run})(${JSON.stringify(argument ?? null)})`);
  }
  if (row.key) await page.keyboard.press("Space");
  return page;
}
