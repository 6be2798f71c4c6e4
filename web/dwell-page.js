// The page around the browser build of dwell: it turns the query string into
// the program's flags (dwell.html?scene=game:1&autoplay&seed=3&frames=6000&dt=0.05&lang=en&report),
// keeps the data directory in IndexedDB, sizes the game to the window, unlocks
// sound on the first gesture and shows the report of a run given `report`.
'use strict';

(function () {
  const params = new URLSearchParams(window.location.search);
  const dataDir = '/data';
  const reportPath = '/report.json';
  const screenshotPath = '/screenshot.png';
  const framesPath = '/frames';
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const textEntry = document.getElementById('text-entry');
  // The program's own test, FrameLoop::isOnVirtualClock: a run given its frames.
  const isOnVirtualClock = Number(params.get('frames')) > 0 && !params.has('realtime');

  // A headless browser's virtual time (chromium --virtual-time-budget) runs on
  // while the page waits for work done off its main thread (compiling the
  // program, IndexedDB, decoding a picture), so its budget could end before
  // that work, and the page would be dumped without it. While such work is
  // under way a run on the virtual clock keeps the main thread busy with
  // messages to itself, which holds that time still. Returns the release.
  let holds = 0;
  const holder = new MessageChannel();
  holder.port1.onmessage = function () { if (holds > 0) holder.port2.postMessage(null); };
  function holdVirtualTime() {
    if (!isOnVirtualClock) return function () {};
    if (holds++ === 0) holder.port2.postMessage(null);
    let isHeld = true;
    return function () {
      if (isHeld) holds--;
      isHeld = false;
    };
  }
  // From the first line of the page until the program's run has started.
  const releaseLoading = holdVirtualTime();

  // The picture's size: the window's shape at most 720 pixels high (a phone
  // held upright gets the desktop's 1280x720, letterboxed).
  function layoutSize() {
    const width = window.innerWidth || 1280;
    const height = window.innerHeight || 720;
    if (height > width) return '1280x720';
    const rows = Math.min(720, Math.round(height * (window.devicePixelRatio || 1)));
    const columns = Math.round(rows * width / height);
    return columns + 'x' + rows;
  }

  // Every query parameter is the desktop flag of its name: "k=v" is --k v,
  // a bare "k" is --k. `report` and `screenshot` name files of the page's own,
  // and `screenshot-every=K` writes every K-th frame into its directory /frames:
  // a run on the virtual clock draws no other frame.
  function programArguments() {
    const args = ['--data-dir', dataDir];
    let hasWindow = false;
    for (const [name, value] of params) {
      if (name === 'report') {
        args.push('--report', reportPath);
      } else if (name === 'screenshot') {
        args.push('--screenshot', screenshotPath);
      } else if (name === 'screenshot-every') {
        args.push('--screenshot-every', value, framesPath);
      } else if (name === 'renderer') {
        continue;  // read by the page below
      } else {
        if (name === 'window') hasWindow = true;
        args.push('--' + name);
        if (value !== '') args.push(value);
      }
    }
    if (!hasWindow) args.push('--window', layoutSize());
    return args;
  }

  // The page's own texts (the "turn your phone" hint, the text entry's prompt)
  // speak the game's language: the query's `lang` (set before the game
  // starts), else the save's; after each save the save's, which the settings
  // may have changed; Chinese, the game's first, otherwise.
  const savePath = dataDir + '/UserDefault.xml';
  const hints = {
    en: { lang: 'en', text: 'Turn your phone sideways to play', typeHere: 'Tap here to type' },
    zh: { lang: 'zh-Hant', text: '請把手機橫過來玩', typeHere: '點這裡輸入' },
  };
  function showHint(language) {
    const hint = hints[language] || hints.zh;
    const text = document.querySelector('#turn span');
    text.lang = hint.lang;
    text.textContent = hint.text;
    textEntry.lang = hint.lang;
    textEntry.placeholder = hint.typeHere;
  }
  function savedLanguage() {
    let save = '';
    try {
      save = FS.readFile(savePath, { encoding: 'utf8' });
    } catch (error) {
      return null;
    }
    const found = /<entry key="setting_lang">([01])<\/entry>/.exec(save);
    return found ? (found[1] === '0' ? 'en' : 'zh') : null;
  }
  showHint(params.get('lang'));

  // The canvas keeps the window's own pixels (SDL sizes it on each resize
  // event), and without a `window` of its own the picture follows the window
  // too: a new shape or pixel ratio (a phone turned, a window dragged to
  // another screen) lays the screen out again at the size layoutSize() gives
  // it. Looked at every animation frame: a new pixel ratio alone comes with no
  // resize event, and not every browser tells a media query listener of it.
  let ratio = window.devicePixelRatio || 1;
  let laidOut = layoutSize();
  function followWindow() {
    const newRatio = window.devicePixelRatio || 1;
    if (newRatio !== ratio) {
      ratio = newRatio;
      window.dispatchEvent(new Event('resize'));
    }
    const wanted = layoutSize();
    if (!params.has('window') && wanted !== laidOut && window.Module && Module._dwellResize) {
      laidOut = wanted;
      const [columns, rows] = wanted.split('x').map(Number);
      Module._dwellResize(columns, rows);
    }
    window.requestAnimationFrame(followWindow);
  }
  window.requestAnimationFrame(followWindow);

  // IndexedDB is written after each change to the data directory (the save's
  // flush renames its file into place), one sync at a time; a change made
  // while one runs is taken by the next.
  let isSyncing = false;
  let isSyncWanted = false;
  function persist() {
    if (isSyncing || !isSyncWanted) return;
    isSyncing = true;
    isSyncWanted = false;
    const release = holdVirtualTime();
    FS.syncfs(false, function (error) {
      release();
      isSyncing = false;
      if (error) console.error('dwell: cannot keep the data directory: ' + error);
      persist();
    });
  }
  function noteWrite(path) {
    if (typeof path !== 'string' || !path.startsWith(dataDir + '/')) return;
    isSyncWanted = true;
    setTimeout(persist, 0);
    if (path === savePath) showHint(savedLanguage() || params.get('lang'));
  }

  // Files closed after writing, renamed or removed under the data directory.
  function watchWrites() {
    const close = FS.close;
    FS.close = function (stream) {
      const isWritten = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
      const path = stream.path;
      const result = close.apply(this, arguments);
      if (isWritten) noteWrite(path);
      return result;
    };
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      noteWrite(to);
      return result;
    };
    const unlink = FS.unlink;
    FS.unlink = function (path) {
      const result = unlink.apply(this, arguments);
      noteWrite(path);
      return result;
    };
  }

  // A host dialog's text field is drawn in the canvas, which brings up no
  // keyboard on a phone: while one is open the page shows its own text entry
  // (holding the field's text, focused, so that a desktop's keys type at once)
  // and hands every change of it to the game as an edit. Only Enter (the
  // dialog's first button) and Escape (back) go on to the game as keys: the
  // game's own key handling would take the others away from the entry.
  let enteredText = [];  // the entry's characters as the game was last told
  function showTextEntry(isWanted, text) {
    textEntry.value = isWanted ? text : '';
    enteredText = Array.from(textEntry.value);
    textEntry.style.display = isWanted ? 'block' : 'none';
    if (isWanted) {
      textEntry.focus();
    } else if (document.activeElement === textEntry) {
      canvas.focus();
    }
  }
  textEntry.addEventListener('input', function () {
    const now = Array.from(textEntry.value);
    let kept = 0;
    while (kept < now.length && kept < enteredText.length && now[kept] === enteredText[kept]) ++kept;
    const erased = enteredText.length - kept;
    const added = now.slice(kept).join('');
    enteredText = now;
    if (erased > 0 || added) Module.ccall('dwellEditText', null, ['number', 'string'], [erased, added]);
  });
  for (const kind of ['keydown', 'keypress', 'keyup']) {
    textEntry.addEventListener(kind, function (event) {
      if (event.key !== 'Enter' && event.key !== 'Escape') event.stopPropagation();
    });
  }

  // Browsers start sound only after a gesture: the first touch, click or key resumes it.
  function unlockAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  for (const kind of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(kind, unlockAudio, true);

  window.Module = {
    canvas: canvas,
    arguments: programArguments(),
    preRun: [],
    // After main(): the run's frames are under way on their timers. A program
    // that stops before lets the page be dumped as it is.
    postRun: [releaseLoading],
    onAbort: releaseLoading,
    onExit: releaseLoading,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { status.textContent = text; status.style.display = text ? 'block' : 'none'; },
    monitorRunDependencies: function () {},
    onRuntimeInitialized: function () { Module.setStatus(''); canvas.focus(); },
    // Called by the program when a host dialog's text field opens (with its text) or closes.
    onTextInput: showTextEntry,
    // Whether everything written so far is in IndexedDB (a tab closed now loses nothing).
    isPersisted: function () { return !isSyncing && !isSyncWanted; },
    // Called by the program when a run given its frames is over.
    onRunEnded: function (exitCode) {
      document.body.dataset.exitCode = String(exitCode);
      showTextEntry(false, '');
      // The run's devices are gone with it: its last frame, saved as a PNG, stays on show.
      if (params.has('screenshot')) {
        try {
          const png = FS.readFile(screenshotPath);
          const picture = document.getElementById('last-frame');
          const release = holdVirtualTime();
          picture.src = URL.createObjectURL(new Blob([png], { type: 'image/png' }));
          picture.style.display = 'block';
          picture.decode().then(release, function (error) {
            console.error('dwell: cannot show the last frame: ' + error);
            release();
          });
        } catch (error) {
          console.error('dwell: the run left no last frame: ' + error);
        }
      }
      if (params.has('report')) {
        const report = document.getElementById('report');
        try {
          report.textContent = FS.readFile(reportPath, { encoding: 'utf8' });
        } catch (error) {
          report.textContent = '{"error": "no report (exit code ' + exitCode + ')"}';
        }
        report.style.display = params.has('screenshot') ? 'none' : 'block';
      }
    },
  };
  Module.preRun.push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    Module.addRunDependency('idbfs');
    FS.syncfs(true, function (error) {
      if (error) console.error('dwell: cannot read the data directory: ' + error);
      watchWrites();
      showHint(params.get('lang') || savedLanguage());
      Module.removeRunDependency('idbfs');
    });
  });
  // The rankings, the score upload, the remote settings and the profile
  // pictures come from where the page came from (dwell-backend --web serves
  // both): the desktop's default address would be the player's own machine.
  // A page opened from a file has no such place and keeps the defaults.
  if (window.location.protocol === 'http:' || window.location.protocol === 'https:') {
    const home = new URL('./', window.location.href).href;
    Module.preRun.push(function () {
      ENV.DWELL_BACKEND_URL = home;
      ENV.DWELL_PICTURE_URL = home + '%s/picture';
    });
  }
  // renderer=software composites in software into the canvas; the default draws with SDL's renderer on WebGL.
  if (params.get('renderer') === 'software') Module.preRun.push(function () { ENV.SDL_RENDER_DRIVER = 'software'; });

  // The browser's back gesture is the game's back key, as Escape is.
  window.history.pushState({ dwell: true }, '');
  window.addEventListener('popstate', function () {
    window.history.pushState({ dwell: true }, '');
    if (Module._dwellPressBack) Module._dwellPressBack();
  });
})();
