// The audio output: plays the chunks the page mixes, and asks for more while fewer than
// about 90 ms are queued. Reports what it played, for the page and its tests.
const ChunkFrames = 1024;
const QueuedFramesWanted = 4096;

class KiviriviOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.offset = 0;  // frames of the first chunk already played
    this.queued = 0;  // frames queued or asked for
    this.framesPlayed = 0;
    this.peak = 0;
    this.port.onmessage = (message) => this.chunks.push(message.data);
    this.askForMore();
  }

  askForMore() {
    const chunksWanted = Math.ceil(Math.max(0, QueuedFramesWanted - this.queued) / ChunkFrames);
    this.queued += chunksWanted * ChunkFrames;
    this.port.postMessage({ chunksWanted, framesPlayed: this.framesPlayed, peak: this.peak });
    this.peak = 0;
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    for (let i = 0; i < left.length && this.chunks.length > 0; ++i) {
      const [chunkLeft, chunkRight] = this.chunks[0];
      left[i] = chunkLeft[this.offset];
      right[i] = chunkRight[this.offset];
      this.peak = Math.max(this.peak, Math.abs(left[i]), Math.abs(right[i]));
      ++this.framesPlayed;
      --this.queued;
      if (++this.offset === ChunkFrames) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    if (this.queued < QueuedFramesWanted - ChunkFrames) this.askForMore();
    return true;
  }
}

registerProcessor("kivirivi-output", KiviriviOutput);
