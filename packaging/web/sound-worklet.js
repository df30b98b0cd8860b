// The game's sound on the browser's audio thread: the pieces the game's mixer
// sends are played in order; every 1024 frames it is told how many were taken,
// so that it keeps the queue a little ahead. With nothing queued (the page's
// thread held up longer than the queue lasts) it plays silence and counts the
// frames it lacked. At another rate than the mixer's it resamples, linearly.
'use strict';

class TorluneSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.pieces = [];
    this.at = 0; // the next frame in the first piece, with its fraction
    this.step = options.processorOptions.rate / sampleRate;
    this.taken = 0;
    this.lacked = 0;
    this.reported = 0;
    this.port.onmessage = (event) => {
      if (event.data.drop) {
        for (const piece of this.pieces) this.taken += piece.left.length;
        this.pieces = [];
        this.at = 0;
        this.report();
      } else {
        this.pieces.push(event.data);
      }
    };
  }

  // Frames taken of the first piece count too, so the game knows the queue's real length.
  report() {
    this.reported = this.taken + Math.floor(this.at);
    this.port.postMessage({ taken: this.reported, lacked: this.lacked });
  }

  // The frame `offset` frames after the first piece's start, looking into the next pieces.
  sample(channel, offset) {
    for (const piece of this.pieces) {
      if (offset < piece.left.length) return piece[channel][offset];
      offset -= piece.left.length;
    }
    return null;
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    for (let i = 0; i < left.length; i++) {
      const whole = Math.floor(this.at), part = this.at - whole;
      const a = this.sample('left', whole);
      if (a === null) {
        left[i] = right[i] = 0;
        this.lacked++;
        continue;
      }
      if (part === 0) {
        left[i] = a;
        right[i] = this.sample('right', whole);
      } else {
        const b = this.sample('left', whole + 1), d = this.sample('right', whole + 1), c = this.sample('right', whole);
        left[i] = b === null ? a : a + (b - a) * part;
        right[i] = d === null ? c : c + (d - c) * part;
      }
      this.at += this.step;
      while (this.pieces.length && this.at >= this.pieces[0].left.length) {
        this.at -= this.pieces[0].left.length;
        this.taken += this.pieces[0].left.length;
        this.pieces.shift();
      }
    }
    if (this.taken + Math.floor(this.at) - this.reported >= 1024) this.report();
    return true;
  }
}

registerProcessor('torlune-sound', TorluneSound);
