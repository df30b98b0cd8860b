// The page's side of kit/sound/audio_device_web.cpp: an AudioContext at the
// mixer's rate and an AudioWorklet node (sound-worklet.js, beside the game's
// script) on its way to the speakers. The mixer's pieces go to the node as
// two Float32Arrays, handed over, never copied; the node reports the frames it
// took (and any it lacked) and asks for more.
mergeInto(LibraryManager.library, {
  $soundCard: { opening: false, context: null, node: null, sent: 0, taken: 0, ahead: 0, lacked: 0 },

  torlune_sound_open__deps: ['$soundCard', 'torlune_sound_close'],
  torlune_sound_open: function (rate, ahead) {
    var Context = typeof AudioContext !== 'undefined' ? AudioContext
      : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
    if (!Context) return 0;
    if (typeof AudioWorkletNode === 'undefined') return -1;  // only for pages over https or from this machine
    var sound = soundCard;
    sound.ahead = ahead;
    sound.opening = true;
    // Making the context takes a slow phone a tenth of a second: a task of its own, not the game's start.
    setTimeout(function () {
      if (!sound.opening) return;  // closed meanwhile
      var context = null;
      try {
        context = new Context({ sampleRate: rate, latencyHint: 'interactive' });
      } catch (e) {
        try { context = new Context(); } catch (e2) { return err('no sound: ' + e2); }  // the worklet resamples
      }
      sound.context = context;
      // Browsers start sound only from a player's gesture: a key, a click, a lifted finger.
      var resume = function () { if (context.state === 'suspended') context.resume(); };
      ['keydown', 'mousedown', 'pointerup', 'touchend', 'click'].forEach(function (type) {
        window.addEventListener(type, resume, true);
      });
      // Left with its audio thread running, WebKit is slow to open the next page.
      window.addEventListener('pagehide', function () { _torlune_sound_close(); });
      context.audioWorklet.addModule(locateFile('sound-worklet.js')).then(function () {
        if (sound.context !== context) return;  // closed meanwhile
        var node = new AudioWorkletNode(context, 'torlune-sound', {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2], processorOptions: { rate: rate } });
        node.port.onmessage = function (event) {
          sound.taken = event.data.taken;
          sound.lacked = event.data.lacked;
          Module['_torlune_feed_sound']();
        };
        node.connect(context.destination);
        sound.node = node;
        Module['_torlune_feed_sound']();
      }, function (error) {
        err('no sound: the sound worklet (sound-worklet.js) could not be loaded: ' + error);
      });
    }, 0);
    return 1;
  },

  torlune_sound_room__deps: ['$soundCard'],
  torlune_sound_room: function () {
    var sound = soundCard;
    return sound.node ? Math.max(0, sound.ahead - (sound.sent - sound.taken)) : 0;
  },

  torlune_sound_post__deps: ['$soundCard'],
  torlune_sound_post: function (stereo, frames) {
    var sound = soundCard;
    var left = new Float32Array(frames), right = new Float32Array(frames);
    for (var i = 0, at = stereo >> 1; i < frames; i++, at += 2) {
      left[i] = HEAP16[at] / 32768;
      right[i] = HEAP16[at + 1] / 32768;
    }
    sound.node.port.postMessage({ left: left, right: right }, [left.buffer, right.buffer]);
    sound.sent += frames;
  },

  torlune_sound_drop__deps: ['$soundCard'],
  torlune_sound_drop: function () {
    if (soundCard.node) soundCard.node.port.postMessage({ drop: true });
  },

  torlune_sound_close__deps: ['$soundCard'],
  torlune_sound_close: function () {
    var sound = soundCard;
    if (sound.node) sound.node.disconnect();
    if (sound.context) sound.context.close();
    sound.context = sound.node = null;
    sound.opening = false;
  },
});
