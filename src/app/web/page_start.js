'use strict';
// The page around the game: progress while the program and its files download, the settings
// and saved systems in IndexedDB, query parameters passed on as the game's flags (?seed=7,
// ?scenario=URL of a saved system, ?platform=mobile for the phone's scenes), and a system shared
// in the address (#system=...), which starts the game with that system and is rewritten by each
// save. Whatever stops the start is said in the loading overlay.
(async function () {
  const status = document.getElementById('status');
  const fill = document.getElementById('fill');
  const loading = document.getElementById('loading');
  const download = document.getElementById('download');
  const query = new URLSearchParams(location.search);
  let started = false;

  function showProgress(fraction, text) {
    if (loading.classList.contains('failed')) return;
    const percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text) status.textContent = text;
  }

  // The first failure is the one that says why; what follows from it is not shown over it.
  function fail(text) {
    if (loading.classList.contains('failed')) return;
    loading.classList.remove('done');
    loading.classList.add('failed');
    status.textContent = text;
    console.log('Orrery did not start: ' + text);
  }

  // The threads build needs shared memory, which a browser gives only to a page that is
  // cross-origin isolated; there it runs unless ?threads=0 asks for one thread, and elsewhere
  // the one-thread build runs.
  const isolated = self.crossOriginIsolated === true && typeof SharedArrayBuffer === 'function';
  const oneThreadAsked = query.get('threads') === '0';
  const threads = isolated && !oneThreadAsked && (await hasThreadsBuild());
  const program = threads ? 'orrery-threads.js' : 'orrery.js';
  const why = !isolated ? ': the page is not cross-origin isolated'
    : oneThreadAsked ? ': asked with ?threads=0' : ': the host has no threads build';
  const buildLine = threads
    ? 'WebAssembly with threads: ' + (navigator.hardwareConcurrency || 1) + ' processors'
    : 'WebAssembly on one thread' + why;
  document.getElementById('build').textContent = buildLine;
  window.orreryBuild = threads ? 'threads' : 'one thread';
  console.log('Orrery runs ' + buildLine);

  async function hasThreadsBuild() {
    try {
      return (await fetch('orrery-threads.js', { method: 'HEAD' })).ok;
    } catch {
      return false;
    }
  }

  const kStartFile = '/orrery/start.json';
  const args = ['--pixel-ratio', String(Math.min(8, Math.max(0.25, window.devicePixelRatio || 1)))];
  // What the game would refuse at its start is left out here with one line, so that a bad
  // address still opens the game.
  if (query.has('seed')) {
    const seed = query.get('seed');
    if (/^[0-9]{1,10}$/.test(seed) && Number(seed) <= 4294967295) args.push('--seed', seed);
    else console.warn('Seed ignored: "' + seed + '" is not a whole number from 0 to 4294967295');
  }
  if (query.has('platform')) {
    const platform = query.get('platform');
    if (platform === 'mobile' || platform === 'webgl') args.push('--platform', platform);
    else console.warn('Platform ignored: "' + platform + '" is neither mobile nor webgl');
  }

  args.push(...OrreryAccess.Flags(query));

  // A damaged code is refused here, whole, and the game starts as it would without it.
  let sharedSystem = null;
  const code = OrrerySystemAddress.CodeIn(location.hash);
  if (code !== null) {
    try {
      sharedSystem = await OrrerySystemAddress.Decode(code);
    } catch (error) {
      console.warn('System in the address not loaded: ' + (error.message || error));
    }
  }
  const fetchScenario = sharedSystem === null && query.has('scenario');

  // A scenario the game would refuse for its size is not fetched whole, and a host that does
  // not answer does not hold the page.
  const kScenarioSeconds = 10;
  async function FetchScenario(address, limit) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), kScenarioSeconds * 1000);
    try {
      const response = await fetch(address, { signal: abort.signal });
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      const tooLarge = () => new Error('larger than the game\'s file limit of ' +
        Math.round(limit / 1048576) + ' MiB');
      if (Number(response.headers.get('content-length')) > limit) throw tooLarge();
      return await OrrerySystemAddress.ReadAtMost(response.body.getReader(), limit, tooLarge);
    } catch (error) {
      if (error.name === 'AbortError') throw new Error('no answer within ' + kScenarioSeconds + ' s');
      throw error;
    } finally {
      clearTimeout(timer);
    }
  }

  let addressed = Promise.resolve();
  let totalDependencies = 0;
  let syncing = false, syncAgain = false;

  // IndexedDB writes are asynchronous; a save made while one is under way is written after it.
  function persist() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn('Not stored in the browser: ' + error);
      else window.dispatchEvent(new Event('orrery-stored'));
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }

  // Chromium refuses addresses of about 2 MB; a system whose code is longer stays in the
  // browser and in the file offered for download.
  const kLongestAddress = 2000000;
  let downloadTimer = 0;
  function offerDownload(text) {
    URL.revokeObjectURL(download.href);
    download.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    download.download = 'system_' + new Date().toISOString().slice(0, 19).replace(/[:T]/g, '-') + '.json';
    download.classList.add('shown');
    clearTimeout(downloadTimer);
    downloadTimer = setTimeout(() => download.classList.remove('shown'), 8000);
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
    setStatus: (text) => {
      const m = text && text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) showProgress(0.2 + 0.7 * Number(m[1]) / Number(m[2]), 'Loading Orrery…');
    },
    monitorRunDependencies: (left) => {
      totalDependencies = Math.max(totalDependencies, left);
      if (totalDependencies > 0) showProgress(0.9 * (totalDependencies - left) / totalDependencies);
    },
    preRun: [() => {
      // The packed files may have made /orrery already.
      for (const dir of ['/orrery', '/orrery/persistent', '/orrery/documents']) {
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
      FS.mount(IDBFS, {}, '/orrery/persistent');
      FS.mount(IDBFS, {}, '/orrery/documents');
      addRunDependency('orrery-storage');
      FS.syncfs(true, (error) => {
        if (error) console.warn('Stored settings and systems not read: ' + error);
        removeRunDependency('orrery-storage');
      });
      if (sharedSystem !== null) FS.writeFile(kStartFile, sharedSystem);
      if (sharedSystem !== null || fetchScenario) args.push('--scenario', kStartFile);
      if (fetchScenario) {
        addRunDependency('orrery-scenario');
        FetchScenario(query.get('scenario'), Module._orrery_file_limit())
          .then((bytes) => FS.writeFile(kStartFile, bytes))
          .catch((error) => {
            console.warn('Scenario not loaded: ' + (error.message || error));
            args.splice(args.indexOf('--scenario'), 2);
          })
          .finally(() => removeRunDependency('orrery-scenario'));
      }
    }],
    orreryPersist: persist,
    orreryCopyLink: (title, text) => OrrerySystemLinks.CopyLink(title, text),
    // Saves follow one another in order; the address names the last that fits one.
    orrerySystemSaved: (text) => {
      persist();
      offerDownload(text);
      addressed = addressed
        .then(() => OrrerySystemAddress.AddressFor(text))
        .then((address) => {
          if (location.href.split('#')[0].length + address.length > kLongestAddress) {
            const megabytes = (address.length / 1e6).toFixed(1);
            console.warn('System not put in the address: its code takes ' + megabytes + ' MB, more than an address holds');
            Module._orrery_tell_too_large(address.length / 1e6);
            return;
          }
          history.replaceState(history.state, '', address);
        })
        .catch((error) => console.warn('System not put in the address: ' + (error.message || error)));
    },
    orreryFirstFrame: () => {
      started = true;
      showProgress(1);
      loading.classList.add('done');
      window.orreryFirstFrameMs = performance.now();  // since the page was asked for
      console.log('first frame after ' + Math.round(window.orreryFirstFrameMs) + ' ms');
    },
    orreryFailed: (text) => fail(text),
    orreryEnded: () => fail('The game has ended; reload the page to play again.'),
    onAbort: (what) => fail('Orrery stopped: ' + what),
  };
  showProgress(0.05);
  window.addEventListener('error', (event) => {
    if (!started) fail(event.message || 'a script failed');
  });
  window.addEventListener('unhandledrejection', (event) => {
    if (!started) fail(String((event.reason && event.reason.message) || event.reason));
  });

  // A touch starts no full screen: the browser allows it only from the touch's end (or a
  // press), so the game's request waits for one.
  window.addEventListener('touchstart', () => {
    if (typeof JSEvents === 'undefined' || JSEvents.orreryPatched) return;
    const allowed = JSEvents.canPerformEventHandlerRequests;
    JSEvents.canPerformEventHandlerRequests = () =>
      allowed() && JSEvents.currentEventHandler.eventTypeString !== 'touchstart';
    JSEvents.orreryPatched = true;
  }, { capture: true, passive: true });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service_worker.js').catch((error) =>
      console.warn('Offline start not set up: ' + (error.message || error)));
  }

  // The program starts once its flags are known.
  const script = document.createElement('script');
  script.src = program;
  script.onerror = () => fail('The game\'s program (' + program + ') could not be loaded.');
  document.body.appendChild(script);
})();
