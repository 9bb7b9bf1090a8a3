// The audio output: plays the blocks the page mixes. When less than about 90 ms is queued
// it asks for enough to fill about 190 ms, in one message, so that the page's thread wakes
// for the music about ten times a second. Reports what it played, for the page and its tests.
const FramesLow = 4096;
const FramesHigh = 8192;

class KiviriviOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;  // frames of the first block already played
    this.queued = 0;  // frames queued or asked for
    this.framesPlayed = 0;
    this.peak = 0;
    this.port.onmessage = (message) => this.blocks.push(message.data);
    this.askForMore();
  }

  askForMore() {
    const framesWanted = FramesHigh - this.queued;
    this.queued += framesWanted;
    this.port.postMessage({ framesWanted, framesPlayed: this.framesPlayed, peak: this.peak });
    this.peak = 0;
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    for (let i = 0; i < left.length && this.blocks.length > 0; ++i) {
      const [blockLeft, blockRight] = this.blocks[0];
      left[i] = blockLeft[this.offset];
      right[i] = blockRight[this.offset];
      this.peak = Math.max(this.peak, Math.abs(left[i]), Math.abs(right[i]));
      ++this.framesPlayed;
      --this.queued;
      if (++this.offset === blockLeft.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    if (this.queued < FramesLow) this.askForMore();
    return true;
  }
}

registerProcessor("kivirivi-output", KiviriviOutput);
