// Run before the lab's own code under node. Node makes a pipe on standard output non-blocking
// once anything of its own writes there (the threads build's workers do), and a write to a full
// pipe then fails with EAGAIN instead of waiting: the lab's output would be cut short whenever
// its reader falls behind. Such a write waits a millisecond and is tried again.
if (typeof process === 'object' && typeof require === 'function') {
  (function () {
    const fs = require('fs');
    const writeSync = fs.writeSync;
    const pause = new Int32Array(new SharedArrayBuffer(4));
    fs.writeSync = function (...args) {
      for (;;) {
        try {
          return writeSync.apply(fs, args);
        } catch (error) {
          if (error.code !== 'EAGAIN') throw error;
          Atomics.wait(pause, 0, 0, 1);
        }
      }
    };
  })();
}
