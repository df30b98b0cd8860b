// What the browser tests put in the page before its own scripts (the test
// server adds it to index.html's head, after page_measures.js): a virtual pad
// in place of the browser's, a recorder on the way to the speakers and a
// copy of what the page hands its sound worklet, and a log of the input the
// game read each frame.
'use strict';

(() => {
  // ---- a pad with the browser's standard mapping ---------------------------------
  // Buttons: 0 south, 1 east, 2 west, 3 north, 8 back, 9 start, 12-15 the d-pad
  // up, down, left, right; axes: 0 and 1 the left stick.
  const pad = {
    id: 'Virtual standard pad (test)', index: 0, connected: false, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let pads = [null, null, null, null];
  Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true, value: () => pads });
  const announce = (type) => {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', { value: pad });
    window.dispatchEvent(event);
  };
  // Browsers give a pad a new timestamp when anything on it changed.
  const changed = () => { pad.timestamp = performance.now(); };
  window.torlunePad = {
    connect() {
      pad.connected = true;
      changed();
      pads = [pad, null, null, null];
      announce('gamepadconnected');
    },
    disconnect() {
      pad.connected = false;
      changed();
      pads = [null, null, null, null];
      announce('gamepaddisconnected');
    },
    button(number, down) {
      pad.buttons[number] = { pressed: down, touched: down, value: down ? 1 : 0 };
      changed();
    },
    axis(number, value) {
      pad.axes[number] = value;
      changed();
    },
  };
  if (window.torluneHookOptions && window.torluneHookOptions.padAtLoad) window.torlunePad.connect();

  // ---- what the page sends to its speakers ---------------------------------------
  // Whatever connects to the speakers is also connected to a recording node,
  // which passes nothing on (its output stays silent).
  const sound = (window.torluneSound = { rate: 0, state: () => sound.context ? sound.context.state : 'none',
                                         recording: false, chunks: [] });
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode && !this.torluneTapped) {
      this.torluneTapped = true;
      const context = this.context;
      const tap = (sound.tap = createScriptProcessor.call(context, 4096, 2, 2)); // kept from the collector too
      tap.onaudioprocess = (event) => {
        if (!sound.recording) return;
        const input = event.inputBuffer;
        sound.chunks.push([performance.now(), frameCount(), input.getChannelData(0).slice(),
                           input.getChannelData(input.numberOfChannels > 1 ? 1 : 0).slice()]);
      };
      connect.call(this, tap);
      connect.call(tap, context.destination);
      sound.context = context;
      sound.rate = context.sampleRate;
    }
    return result;
  };
  // And what the page hands its sound worklet, piece by piece, as it makes it
  // (the speakers get it later, on the audio thread's time).
  sound.made = [];
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (message, ...rest) {
    if (sound.recording && message && message.left instanceof Float32Array)
      sound.made.push([performance.now(), frameCount(), message.left.slice(), message.right.slice()]);
    return post.call(this, message, ...rest);
  };
  // The page itself makes no ScriptProcessorNode (deprecated: it runs on the page's thread).
  sound.scriptProcessors = 0;
  const createScriptProcessor = BaseAudioContext.prototype.createScriptProcessor;
  BaseAudioContext.prototype.createScriptProcessor = function (...given) {
    sound.scriptProcessors++;
    return createScriptProcessor.apply(this, given);
  };
  // The recorded chunks as 16-bit stereo, base64, and the page's time and game
  // frame at each chunk; what was taken is forgotten.
  sound.take = (which = 'chunks') => {
    const chunks = sound[which];
    sound[which] = [];
    const frames = chunks.reduce((sum, chunk) => sum + chunk[2].length, 0);
    const samples = new Int16Array(2 * frames);
    let at = 0;
    for (const [, , left, right] of chunks)
      for (let i = 0; i < left.length; i++) {
        samples[at++] = Math.max(-32768, Math.min(32767, Math.round(left[i] * 32768)));
        samples[at++] = Math.max(-32768, Math.min(32767, Math.round(right[i] * 32768)));
      }
    const bytes = new Uint8Array(samples.buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return { rate: sound.rate, base64: btoa(text), times: chunks.map((c) => [c[0], c[1], c[2].length]) };
  };

  // ---- the input the game read, frame by frame ----------------------------------
  const frameCount = () => (window.Module && Module._torlune_frame_count ? Module._torlune_frame_count() : -1);
  const inputText = () => {
    const at = Module._torlune_input_sample();
    let end = at;
    while (Module.HEAPU8[end]) end++;
    return String.fromCharCode.apply(null, Module.HEAPU8.subarray(at, end));
  };
  window.torluneInputLog = [];
  window.torluneInputSample = () => (window.Module && Module._torlune_input_sample ? inputText() : '');
  // Each of the page's animation frames, after the game stepped in it (the
  // frame watchers of page_measures.js, put in before this).
  let lastFrame = -1;
  window.torluneAfterFrame.push(logged);
  function logged() {
    const frame = frameCount();
    if (frame !== lastFrame && window.torluneInputLog.length < 20000) {
      lastFrame = frame;
      window.torluneInputLog.push([frame, window.torluneInputSample()]);
    }
  }
})();
