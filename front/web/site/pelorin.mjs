// The page: Form1 in the wasm (pelorin.js), drawn on a canvas at a whole zoom
// of device pixels, with the catch log view's controls as page elements over
// it, the menu, the album, the catch log in IndexedDB and the bite sound.
import createPelorin from './pelorin.js';

const W = 152;
const H = 166;
const TIMER1_MS = 100;
const TIMER2_MS = 420;
// Where the program's files are in its file system: the catch log and the
// player's own messages in IndexedDB, the default messages built in.
const FOLDER = '/pelorin';
const OWN_MESSAGES = `${FOLDER}/own`;
const DEFAULT_MESSAGES = '/game';
const LOG = `${FOLDER}/qelpin.dat`;
// The catch log view's controls in scene pixels (toolkit/Layout.h).
const LIST1 = { x: 0, y: 8, w: 153, h: 112 };
const COMMAND1 = { x: 72, y: 128, w: 17, h: 17 };
const CHECK1 = { x: 16, y: 128, w: 121, h: 17 };
const LIST_ROW = 14;
const BITE_CAPTION = '★★ きたっ！ ★★';
const LONG_PRESS_MS = 500;

const params = new URLSearchParams(location.search);
const testing = params.has('test');
const $ = (id) => document.getElementById(id);

const stage = $('stage');
const canvas = $('scene');
const captionBar = $('caption');
const list1 = $('list1');
const check1 = $('check1');
const command1 = $('command1');
const menu = $('menu');
const dialog = $('dialog');

let M = null; // the wasm module
let api = null;
let zoom = 1;
let playing = false;
let stored = false;
let storageProblem = '';
let ownMessagesName = '';
let syncing = 0;
let firstScene = true;
const testCounts = { presents: 0, rects: 0, timer1Wakes: 0, timer2Ticks: 0 };

// ---- The frame: the scene's pixels at 1x in `buffer`, drawn scaled onto the
// visible canvas, whose backing store is zoom device pixels per scene pixel.
const buffer = document.createElement('canvas');
buffer.width = W;
buffer.height = H;
const bufferContext = buffer.getContext('2d');
const pixels = bufferContext.createImageData(W, H);
const sceneContext = canvas.getContext('2d', { alpha: false });

function blit(heap, address, x, y, width, height) {
  const rgba = pixels.data;
  for (let row = y; row < y + height; ++row) {
    let from = address + (row * W + x) * 4;
    let to = (row * W + x) * 4;
    for (let column = 0; column < width; ++column, from += 4, to += 4) {
      rgba[to] = heap[from + 2];
      rgba[to + 1] = heap[from + 1];
      rgba[to + 2] = heap[from];
      rgba[to + 3] = 255;
    }
  }
  bufferContext.putImageData(pixels, 0, 0, x, y, width, height);
  sceneContext.imageSmoothingEnabled = false;
  sceneContext.drawImage(buffer, x, y, width, height, x * zoom, y * zoom, width * zoom,
    height * zoom);
  testCounts.rects += 1;
  if (trace) trace.push([Math.round(performance.now() - traceStart), x, y, width, height]);
}
// The changed rectangles as they went to the screen, for a benchmark that
// replays them (?test only).
let trace = null;
let traceStart = 0;

// What changed goes to the screen, unless a catch is still being stored: the
// frame that shows it waits until it is kept.
function present(whole = false) {
  if (!api || syncing > 0) return;
  const count = api.present(whole ? 1 : 0);
  if (count > 0) testCounts.presents += 1;
  if (firstScene && count > 0 && api.ticksRun() > 0) {
    firstScene = false;
    performance.mark('pelorin-first-scene');
  }
}

// ---- Zoom and layout: the stage at whole device pixels, its CSS size the
// device size over devicePixelRatio, its place on the device pixel grid.
function dpr() {
  return window.devicePixelRatio || 1;
}

function fittingZoom() {
  const room = { w: window.innerWidth - 8, h: window.innerHeight - 40 };
  for (let z = 4; z > 1; --z) {
    if ((W * z) / dpr() <= room.w && (H * z) / dpr() <= room.h) return z;
  }
  return 1;
}

// A place for the stage in whole CSS pixels that are whole device pixels
// too: a fraction would be kept by the layout and blend the scene's edges.
function snap(css) {
  let step = 1;
  while (step < 64 && Math.abs(step * dpr() - Math.round(step * dpr())) > 1e-6) step += 1;
  return Math.round(css / step) * step;
}

function placeRect(element, rect) {
  const s = zoom / dpr();
  element.style.left = `${rect.x * s}px`;
  element.style.top = `${rect.y * s}px`;
  element.style.width = `${rect.w * s}px`;
  element.style.height = `${rect.h * s}px`;
}

function layOut() {
  const s = zoom / dpr();
  const width = W * s;
  const height = H * s;
  const left = snap(Math.max(0, (window.innerWidth - width) / 2));
  const top = snap(32);
  Object.assign(stage.style, {
    left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px`,
  });
  if (canvas.width !== W * zoom) {
    canvas.width = W * zoom;
    canvas.height = H * zoom;
  }
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  captionBar.style.top = `${Math.max(0, top - 30)}px`;
  placeRect(list1, LIST1);
  placeRect(check1, CHECK1);
  placeRect(command1, COMMAND1);
  const border = Math.max(1, Math.round(zoom)) / dpr();
  for (const control of [list1, command1]) control.style.borderWidth = `${2 * border}px`;
  list1.style.fontSize = `${11 * s}px`;
  for (const item of list1.children) styleItem(item);
  check1.style.fontSize = `${11 * s}px`;
  check1.style.gap = `${4 * s}px`;
  check1.style.paddingLeft = `${2 * s}px`;
  const box = check1.querySelector('.box');
  box.style.width = box.style.height = `${13 * s}px`;
  box.style.borderWidth = `${border * 2}px`;
  check1.style.setProperty('--tick', `${Math.max(1, 2 * s)}px`);
  if (api) present(true);
}

function setZoom(z, remember = true) {
  zoom = Math.min(4, Math.max(1, z));
  if (remember) localStorage.setItem('pelorin.zoom', String(zoom));
  layOut();
}

// In an installed app's own window, the window fits the scene.
function fitAppWindow() {
  if (!window.matchMedia('(display-mode: standalone)').matches) return;
  const s = zoom / dpr();
  const chromeW = window.outerWidth - window.innerWidth;
  const chromeH = window.outerHeight - window.innerHeight;
  try {
    window.resizeTo(Math.ceil(W * s + 8 + chromeW), Math.ceil(H * s + 40 + chromeH));
  } catch (e) {
    // A browser may refuse; the page lays itself out in any window.
  }
}

// ---- The controls of the catch log view.
function styleItem(item) {
  const s = zoom / dpr();
  item.style.height = item.style.lineHeight = `${LIST_ROW * s}px`;
  item.style.paddingLeft = `${2 * s}px`;
}

const page = {
  caption(text) {
    captionBar.textContent = text;
    captionBar.classList.toggle('bite', text === BITE_CAPTION);
    document.title = text;
  },
  controlShown(control, shown) {
    [list1, command1, check1][control].hidden = !shown;
  },
  listClear() {
    list1.replaceChildren();
    list1.scrollTop = 0;
  },
  listAdd(text) {
    const item = document.createElement('div');
    item.className = 'item';
    item.setAttribute('role', 'option');
    item.textContent = text;
    styleItem(item);
    list1.append(item);
  },
  playSound() {
    sound.play();
  },
  catchWritten() {
    keepCatch();
  },
  blit,
};

function showSelection() {
  const selected = api.stateOf().selected;
  [...list1.children].forEach((item, i) => item.classList.toggle('selected', i === selected));
}

function showSoundTicked() {
  check1.setAttribute('aria-checked', api.sound() ? 'true' : 'false');
}

// ---- Time. Timer1 sleeps through the quiet ticks (app/TickScheduler): the
// page wakes for the next tick that changes something. Both timers count from
// the start of the page; while the tab is hidden neither runs, and their time
// stands still, so a player never comes back to a burst of ticks.
let origin = 0;
let timer1 = 0;
let timer2 = 0;
let timer2Next = 1;
let hiddenSince = null;
let paused = false;

// Timer1 periods since the start. A test that steps the game itself (?paused)
// keeps the page's own time out of it.
function periods(now = performance.now()) {
  if (paused) return 0;
  return Math.floor((now - origin) / TIMER1_MS);
}

function armTimer1() {
  clearTimeout(timer1);
  if (!playing || paused || hiddenSince !== null) return;
  const due = origin + api.wakeTick() * TIMER1_MS;
  timer1 = setTimeout(wakeTimer1, Math.max(0, due - performance.now()));
}

function wakeTimer1() {
  testCounts.timer1Wakes += 1;
  api.catchUp(periods());
  afterEvent();
}

function armTimer2() {
  clearTimeout(timer2);
  if (!playing || paused || hiddenSince !== null) return;
  const due = origin + timer2Next * TIMER2_MS;
  timer2 = setTimeout(() => {
    // A timer that fell due several times while the page was busy gives one
    // tick.
    const now = performance.now();
    timer2Next = Math.max(timer2Next + 1, Math.floor((now - origin) / TIMER2_MS) + 1);
    testCounts.timer2Ticks += 1;
    api.timer2(periods(now));
    afterEvent();
    armTimer2();
  }, Math.max(0, due - performance.now()));
}

function afterEvent() {
  present();
  const failure = api.failure();
  if (failure) {
    stop();
    notice(`Pelorin has stopped: ${failure}`, { blocking: true });
    return;
  }
  armTimer1();
}

function deliver(call) {
  if (!playing) return;
  call(periods());
  afterEvent();
}

function stop() {
  playing = false;
  clearTimeout(timer1);
  clearTimeout(timer2);
}

document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') {
    if (hiddenSince === null) hiddenSince = performance.now();
    clearTimeout(timer1);
    clearTimeout(timer2);
  } else if (hiddenSince !== null) {
    // The hidden time is taken out of the game's: the timers go on from
    // where they stopped.
    origin += performance.now() - hiddenSince;
    hiddenSince = null;
    armTimer1();
    armTimer2();
  }
});

// ---- The pointer: presses at scene coordinates go to the pointer rules of
// the core (app/PointerRules), which say what each one means.
const BUTTONS = { 0: 0, 2: 1, 1: 2 };
let held = null; // the control shown pressed
let longPress = null;

function scenePoint(event) {
  const box = stage.getBoundingClientRect();
  const s = zoom / dpr();
  return { x: (event.clientX - box.left) / s, y: (event.clientY - box.top) / s };
}

function itemAt(event) {
  const rows = [...list1.children];
  for (let i = 0; i < rows.length; ++i) {
    const box = rows[i].getBoundingClientRect();
    if (event.clientY >= box.top && event.clientY < box.bottom) return i;
  }
  return -1;
}

function press(event) {
  // The first few milliseconds, while the catch log is read in from
  // IndexedDB, the view would list nothing.
  if (!playing || !storageReady || event.target.closest('#menu')) return;
  sound.unlock();
  closeMenu();
  const at = scenePoint(event);
  const touch = event.pointerType === 'touch' || event.pointerType === 'pen';
  const button = BUTTONS[event.button] ?? 3;
  // The player's own double-click setting is not known to a page: the
  // common one, and room for a finger.
  const interval = touch ? 500 : 400;
  const distance = ((touch ? 16 : 4) * dpr()) / zoom;
  // The list picks the item under the press before a double-click asks
  // which one it is.
  const item = list1.hidden ? -1 : itemAt(event);
  let meaning = 0;
  deliver((now) => {
    meaning = api.press(at.x, at.y, button, event.timeStamp, interval, distance, item, now);
  });
  const target = meaning & 7;
  if (meaning & 8) showSelection();
  if (meaning & 16) {
    held = target === 3 ? command1 : check1;
    held.classList.add('down');
  }
  stage.setPointerCapture?.(event.pointerId);
  if (touch) {
    longPress = {
      id: event.pointerId, x: event.clientX, y: event.clientY,
      timer: setTimeout(() => {
        longPress.fired = true;
        openMenu(event.clientX, event.clientY);
      }, LONG_PRESS_MS),
    };
  }
  showSoundTicked();
  event.preventDefault();
}

function release(event, cancelled = false) {
  if (!playing) return;
  if (held) {
    held.classList.remove('down');
    held = null;
  }
  let at = scenePoint(event);
  if (longPress) {
    clearTimeout(longPress.timer);
    // A long press opened the menu: its release is no click.
    if (longPress.fired) cancelled = true;
    longPress = null;
  }
  if (cancelled) at = { x: -1, y: -1 };
  const button = BUTTONS[event.button] ?? 3;
  deliver((now) => api.release(at.x, at.y, button, now));
  showSoundTicked();
}

stage.addEventListener('pointerdown', press);
stage.addEventListener('pointerup', (event) => release(event));
stage.addEventListener('pointercancel', (event) => release(event, true));
stage.addEventListener('pointermove', (event) => {
  if (longPress && Math.hypot(event.clientX - longPress.x, event.clientY - longPress.y) > 10) {
    clearTimeout(longPress.timer);
  }
});

// ---- The menu: a right click anywhere (the list and its buttons too), a
// long press, or the keyboard's menu key.
function menuItems() {
  const sep = { sep: true };
  return [
    ...[1, 2, 3, 4].map((z) => ({
      label: `Zoom ${z}x`, checked: zoom === z, act: () => { setZoom(z); fitAppWindow(); },
    })),
    sep,
    { label: 'Sound', checked: !!api?.sound(), act: () => { toggleSound(); } },
    { label: 'Catch log', act: () => deliver((now) => api.openView(now)) },
    { label: 'Album...', act: openAlbum },
    { label: 'About Pelorin...', act: openAbout },
    sep,
    { label: 'Download catch log', act: downloadLog },
    { label: 'Import a catch log...', act: () => $('pick-log').click() },
    { label: 'Use my own message file...', act: () => $('pick-messages').click() },
    { label: 'Default messages', checked: !ownMessagesName, act: useDefaultMessages },
  ];
}

function openMenu(x, y) {
  if (!api || !storageReady) return;
  menu.replaceChildren();
  for (const item of menuItems()) {
    if (item.sep) {
      menu.append(document.createElement('hr'));
      continue;
    }
    const entry = document.createElement('button');
    entry.type = 'button';
    entry.textContent = item.label;
    entry.setAttribute('role', item.checked === undefined ? 'menuitem' : 'menuitemcheckbox');
    if (item.checked !== undefined) entry.setAttribute('aria-checked', String(item.checked));
    entry.addEventListener('click', () => {
      closeMenu();
      item.act();
    });
    menu.append(entry);
  }
  menu.hidden = false;
  const width = menu.offsetWidth;
  const height = menu.offsetHeight;
  menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - width - 2))}px`;
  menu.style.top = `${Math.max(0, Math.min(y, window.innerHeight - height - 2))}px`;
  menu.querySelector('button').focus();
}

function closeMenu() {
  menu.hidden = true;
}

document.addEventListener('contextmenu', (event) => {
  event.preventDefault();
  if (longPress) return; // opened by the long press already
  openMenu(event.clientX, event.clientY);
});
document.addEventListener('pointerdown', (event) => {
  if (!event.target.closest('#menu') && !event.target.closest('#stage')) closeMenu();
});
document.addEventListener('keydown', (event) => {
  if (event.key === 'Escape') {
    closeMenu();
    closeDialog();
  } else if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
    event.preventDefault();
    const box = stage.getBoundingClientRect();
    openMenu(box.left + box.width / 4, box.top + box.height / 4);
  } else if (!menu.hidden && (event.key === 'ArrowDown' || event.key === 'ArrowUp')) {
    const entries = [...menu.querySelectorAll('button')];
    const at = entries.indexOf(document.activeElement);
    const next = (at + (event.key === 'ArrowDown' ? 1 : entries.length - 1)) % entries.length;
    entries[next].focus();
    event.preventDefault();
  }
});

function toggleSound() {
  api.setSound(api.sound() ? 0 : 1);
  showSoundTicked();
}

// ---- Dialogs and notices.
function openDialog(build) {
  const body = dialog.querySelector('.body');
  body.replaceChildren();
  build(body);
  dialog.hidden = false;
  dialog.querySelector('.close').focus();
}

function closeDialog() {
  dialog.hidden = true;
  albumOpen = false;
}

dialog.querySelector('.close').addEventListener('click', closeDialog);
dialog.addEventListener('pointerdown', (event) => {
  if (event.target === dialog) closeDialog();
});

function notice(text, { blocking = false, action = null, id = null, seconds = 0 } = {}) {
  const box = document.createElement('div');
  box.className = `notice${blocking ? ' blocking' : ''}`;
  if (id) {
    document.getElementById(id)?.remove();
    box.id = id;
  }
  box.append(text);
  if (action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = action.label;
    button.addEventListener('click', () => {
      box.remove();
      action.run();
    });
    box.append(button);
  }
  if (!blocking && !action) {
    const close = document.createElement('button');
    close.type = 'button';
    close.textContent = 'OK';
    close.addEventListener('click', () => box.remove());
    box.append(close);
  }
  $('notices').append(box);
  if (seconds > 0) setTimeout(() => box.remove(), seconds * 1000);
  return box;
}

function element(tag, text, className) {
  const made = document.createElement(tag);
  if (text !== undefined) made.textContent = text;
  if (className) made.className = className;
  return made;
}

// ---- The album: the sixteen cards at the scene's zoom, as on the desktop.
let albumOpen = false;

function drawCard(target, index, silhouette) {
  const address = api.card(index, silhouette ? 1 : 0);
  const cardW = 144;
  const cardH = 136;
  const small = document.createElement('canvas');
  small.width = cardW;
  small.height = cardH;
  const context = small.getContext('2d');
  const image = context.createImageData(cardW, cardH);
  if (address) {
    const heap = M.HEAPU8;
    for (let i = 0; i < cardW * cardH; ++i) {
      image.data[i * 4] = heap[address + i * 4 + 2];
      image.data[i * 4 + 1] = heap[address + i * 4 + 1];
      image.data[i * 4 + 2] = heap[address + i * 4];
      image.data[i * 4 + 3] = 255;
    }
  }
  context.putImageData(image, 0, 0);
  target.width = cardW * zoom;
  target.height = cardH * zoom;
  target.style.width = `${(cardW * zoom) / dpr()}px`;
  target.style.height = `${(cardH * zoom) / dpr()}px`;
  const big = target.getContext('2d');
  big.imageSmoothingEnabled = false;
  big.drawImage(small, 0, 0, cardW * zoom, cardH * zoom);
}

function fillAlbum(body) {
  const album = JSON.parse(api.album(LOG));
  const s = zoom / dpr();
  body.append(element('h2', 'Album', ''), element('p', album.summary, 'album-summary'));
  const grid = element('div', undefined, 'album');
  album.cards.forEach((card, index) => {
    const cell = element('div', undefined, 'card');
    cell.dataset.fish = String(index);
    cell.dataset.caught = String(card.caught);
    const picture = document.createElement('canvas');
    drawCard(picture, index, !card.caught);
    const lines = element('div', card.lines.join('\n'), 'lines');
    lines.style.fontSize = `${11 * s}px`;
    lines.style.height = `${3 * 14 * s}px`;
    lines.style.lineHeight = `${14 * s}px`;
    lines.style.width = picture.style.width;
    cell.append(picture, lines);
    grid.append(cell);
  });
  body.append(grid);
}

function openAlbum() {
  albumOpen = true;
  openDialog(fillAlbum);
}

function refreshAlbum() {
  if (!albumOpen) return;
  const body = dialog.querySelector('.body');
  body.replaceChildren();
  fillAlbum(body);
}

function openAbout() {
  openDialog((body) => {
    body.append(element('h2', 'Pelorin 1.0.0'),
      element('p', 'A girl fishes from a rock by the sea. In the browser, offline once visited.'),
      element('p', 'MIT licence; copyright the Pelorin developers. The letters in the pictures '
        + 'are drawn with Misaki Gothic and Noto Sans CJK JP, under their own licences.'));
    const where = element('pre');
    where.textContent = [
      `catch log:  ${LOG} in this site's IndexedDB${stored ? '' : ` (not kept: ${storageProblem})`}`,
      `messages:   ${ownMessagesName ? `your own file "${ownMessagesName}"` : 'the default qelpin.mes, built in'}`,
      'bite sound: qelpin.wav of this site',
      'settings:   the zoom, in this site\'s local storage',
    ].join('\n');
    body.append(where);
  });
}

// ---- Catches kept: the catch log is written by the core into IDBFS, and
// each append is made durable before the frame that shows the catch.
function syncOut() {
  return new Promise((resolve) => {
    if (!stored) {
      resolve(storageProblem || 'this browser keeps no files for the page');
      return;
    }
    M.FS.syncfs(false, (error) => resolve(error ? String(error.message || error) : ''));
  });
}

function keepCatch() {
  syncing += 1;
  syncOut().then((problem) => {
    syncing -= 1;
    if (problem) {
      notice(`This catch could not be kept: ${problem}. It stays in the list until the page closes.`,
        { id: 'not-kept' });
    }
    refreshAlbum();
    present();
  });
}

function downloadLog() {
  let bytes;
  try {
    bytes = M.FS.readFile(LOG);
  } catch (e) {
    notice('No catch yet: the catch log is empty.', { seconds: 6 });
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = 'qelpin.dat';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function safeName(name) {
  return (name || 'file').replace(/[/\\\0]/g, '_').slice(0, 120);
}

async function importLog(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  M.FS.mkdirTree('/uploads');
  const path = `/uploads/${safeName(file.name)}`;
  M.FS.writeFile(path, bytes);
  const count = JSON.parse(api.album(path)).summary.match(/(\d+) catch/);
  const records = count ? Number(count[1]) : 0;
  if (records === 0) {
    notice(`${file.name} holds no catch that can be read.`, { id: 'import' });
    return;
  }
  const ok = testing && window.pelorinTest.confirmImport !== undefined
    ? window.pelorinTest.confirmImport
    : window.confirm(`Add the ${records} catch${records === 1 ? '' : 'es'} of ${file.name} to `
      + 'your catch log? The catches already there stay.');
  if (!ok) return;
  const result = api.importLog(LOG, path);
  M.FS.unlink(path);
  if (result.startsWith('error ')) {
    notice(`The catches were not added: ${result.slice(6)}`, { id: 'import' });
    return;
  }
  const problem = await syncOut();
  notice(`${result} catch${result === '1' ? '' : 'es'} added to your catch log${problem ? `, but not kept: ${problem}` : ''}.`,
    { id: 'import', seconds: 8 });
  refreshAlbum();
}

// ---- Messages: the default file is built in; the player's own is checked
// as pelorin-sim --check checks it, kept in IndexedDB and used from then on.
async function useOwnMessages(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  M.FS.mkdirTree('/uploads');
  const path = `/uploads/${safeName(file.name)}`;
  M.FS.writeFile(path, bytes);
  const check = JSON.parse(api.check(path));
  M.FS.unlink(path);
  if (!check.loads) {
    showReport(file.name, check.report, 'The default messages play on.');
    return;
  }
  M.FS.mkdirTree(OWN_MESSAGES);
  M.FS.writeFile(`${OWN_MESSAGES}/qelpin.mes`, bytes);
  localStorage.setItem('pelorin.messages', file.name);
  ownMessagesName = file.name;
  await syncOut();
  startGame();
  if (!check.clean) showReport(file.name, check.report, 'Pelorin plays with it all the same.');
  else notice(`Pelorin plays with your messages from ${file.name}.`, { seconds: 6, id: 'messages' });
}

function showReport(name, report, outcome) {
  openDialog((body) => {
    body.append(element('h2', `Problems in ${name}`), element('pre', report, 'report'),
      element('p', outcome));
  });
}

async function useDefaultMessages() {
  try {
    M.FS.unlink(`${OWN_MESSAGES}/qelpin.mes`);
  } catch (e) {
    // none kept
  }
  localStorage.removeItem('pelorin.messages');
  ownMessagesName = '';
  await syncOut();
  startGame();
  notice('Pelorin plays with the default messages.', { seconds: 6, id: 'messages' });
}

for (const [input, use] of [['pick-messages', useOwnMessages], ['pick-log', importLog]]) {
  $(input).addEventListener('change', () => {
    const file = $(input).files[0];
    $(input).value = '';
    if (file && M) use(file);
  });
}
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
  event.preventDefault();
  const file = event.dataTransfer?.files?.[0];
  if (file && M) useOwnMessages(file);
});

// ---- Sound: qelpin.wav through Web Audio, decoded once. The context runs
// only while the sound plays: a running one renders silence all the time, a
// few per cent of a core. A browser that allows no sound before a first
// click says so, and plays after it.
const sound = {
  context: null,
  decoded: null,
  waiting: null,
  playing: 0,
  allowed: false,
  async load() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    this.context = new Context();
    this.allowed = this.context.state === 'running';
    try {
      const bytes = await (await fetch('qelpin.wav')).arrayBuffer();
      this.decoded = await this.context.decodeAudioData(bytes);
    } catch (e) {
      this.decoded = null; // a bite without sound, as a missing file is on the desktop
    }
    if (this.playing === 0 && this.context.state === 'running') this.context.suspend();
    if (!this.allowed) this.showWaiting();
  },
  showWaiting() {
    if (!this.waiting) {
      this.waiting = notice('♪ The bite sound waits for your first click on the page.',
        { id: 'sound-waiting' });
    }
  },
  // A click or a key lets the page make sound from then on; resuming the
  // context inside it is what a browser asks for.
  unlock() {
    if (!this.context || this.allowed) return;
    this.context.resume().then(() => {
      this.allowed = true;
      this.waiting?.remove();
      this.waiting = null;
      if (this.playing === 0) this.context.suspend();
    });
  },
  play() {
    if (testing) testCounts.sounds = (testCounts.sounds || 0) + 1;
    if (!this.context || !this.decoded) return;
    if (!this.allowed) {
      this.showWaiting();
      return;
    }
    this.playing += 1;
    this.context.resume().then(() => {
      const source = this.context.createBufferSource();
      source.buffer = this.decoded;
      source.connect(this.context.destination);
      source.onended = () => {
        this.playing -= 1;
        if (this.playing === 0) this.context.suspend();
      };
      source.start();
      testCounts.played = (testCounts.played || 0) + 1;
    });
  },
};
document.addEventListener('keydown', () => sound.unlock(), { capture: true });
document.addEventListener('pointerdown', () => sound.unlock(), { capture: true });

// ---- Storage and the two-tab rule.
// IDBFS at the catch log's folder, read in from IndexedDB; where a browser
// refuses it, the folder stays in memory. Answers "" or why not.
function mountStorage() {
  const FS = M.FS;
  FS.mkdirTree(FOLDER);
  return new Promise((resolve) => {
    let indexed = null;
    try {
      indexed = window.indexedDB;
    } catch (e) {
      indexed = null;
    }
    if (!indexed) {
      resolve('this browser gives the page no IndexedDB');
      return;
    }
    try {
      FS.mount(M.IDBFS, {}, FOLDER);
    } catch (e) {
      resolve(String(e.message || e));
      return;
    }
    FS.syncfs(true, (error) => {
      if (error) {
        // What IndexedDB would not give stays in memory.
        try {
          FS.unmount(FOLDER);
        } catch (e) {
          // not mounted
        }
      }
      resolve(error ? String(error.message || error) : '');
    });
  });
}

function syncIn() {
  return new Promise((resolve) => {
    if (!stored) resolve();
    else M.FS.syncfs(true, () => resolve());
  });
}

let lockRelease = null;

// One tab plays: it holds the lock while it lives. Another one says so and
// can take over; the tab that loses the lock stops at once.
function takeLock(steal) {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise((resolve) => {
    navigator.locks.request('pelorin-game', steal ? { steal: true } : { ifAvailable: true },
      (lock) => {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        resolve(true);
        return new Promise((release) => { lockRelease = release; });
      }).catch(() => {
      // Another tab took over.
      if (playing) lostLock();
    });
  });
}

function lostLock() {
  stop();
  document.body.classList.add('elsewhere');
  notice('Pelorin is playing in another tab now.', {
    blocking: true, id: 'other-tab',
    action: { label: 'Play here', run: () => location.reload() },
  });
}

function waitForTurn() {
  notice('Pelorin is already playing in another tab of this browser.', {
    blocking: true, id: 'other-tab',
    action: {
      label: 'Play here',
      run: async () => {
        await takeLock(true);
        await syncIn();
        startGame();
      },
    },
  });
}

// ---- The game.
function startGame() {
  stop();
  let messages = DEFAULT_MESSAGES;
  if (ownMessagesName) {
    const check = JSON.parse(api.check(`${OWN_MESSAGES}/qelpin.mes`));
    if (check.loads) {
      messages = OWN_MESSAGES;
    } else {
      showReport(ownMessagesName, check.report, 'The default messages play on.');
    }
  }
  const seed = testing && params.has('seed') ? Number(params.get('seed')) : -1;
  const clock = testing ? params.get('clock') || '' : '';
  const failure = api.start(FOLDER, messages, seed, clock);
  if (failure) {
    notice(`Pelorin cannot start: ${failure}`, { blocking: true });
    return;
  }
  page.caption('Pelorin');
  for (const control of [list1, command1, check1]) control.hidden = true;
  list1.replaceChildren();
  showSoundTicked();
  playing = true;
  paused = testing && params.has('paused');
  const broken = api.prepare();
  if (broken) {
    stop();
    notice(`Pelorin cannot start: ${broken}`, { blocking: true });
    return;
  }
  // The game starts one Timer1 period back: a page has no window of its own
  // to show green while the first tick is awaited, so that tick runs at once
  // and its scene is the page's first frame. Both timers keep the desktop's
  // periods and order from there (Timer2 after the fourth tick).
  origin = performance.now() - TIMER1_MS;
  timer2Next = 1;
  api.catchUp(periods());
  present(true);
  if (!performance.getEntriesByName('pelorin-first-frame').length) performance.mark('pelorin-first-frame');
  armTimer1();
  armTimer2();
}

function bindApi() {
  const c = (name, result, args) => M.cwrap(name, result, args);
  const state = c('pelorin_state', 'string', []);
  return {
    start: c('pelorin_start', 'string', ['string', 'string', 'number', 'string']),
    prepare: c('pelorin_prepare', 'string', []),
    draws: c('pelorin_draws', null, ['number']),
    catchUp: c('pelorin_catch_up', 'number', ['number']),
    wakeTick: c('pelorin_wake_tick', 'number', []),
    timer2: c('pelorin_timer2', null, ['number']),
    tick: c('pelorin_tick', null, []),
    press: c('pelorin_press', 'number', Array(8).fill('number')),
    release: c('pelorin_release', null, ['number', 'number', 'number', 'number']),
    openView: c('pelorin_open_view', null, ['number']),
    select: c('pelorin_select', null, ['number']),
    setSound: c('pelorin_set_sound', null, ['number']),
    sound: c('pelorin_sound', 'number', []),
    present: c('pelorin_present', 'number', ['number']),
    failure: c('pelorin_failure', 'string', []),
    stateOf: () => JSON.parse(state()),
    ticksRun: c('pelorin_ticks_run', 'number', []),
    check: c('pelorin_check', 'string', ['string']),
    importLog: c('pelorin_import', 'string', ['string', 'string']),
    album: c('pelorin_album', 'string', ['string']),
    card: c('pelorin_card', 'number', ['number', 'number']),
    logProblem: c('pelorin_log_problem', 'string', ['string']),
  };
}

// The hooks the page's tests drive it by, as the scenario runner's seed and
// draws drive the runner: only on a page opened with ?test.
function testHooks() {
  window.pelorinTest = {
    counts: testCounts,
    state: () => api.stateOf(),
    draws: (list) => list.forEach((r) => api.draws(r)),
    tick: (n = 1) => { api.prepare(); for (let i = 0; i < n; ++i) api.tick(); afterEvent(); },
    scroll: (n = 1) => { api.prepare(); for (let i = 0; i < n; ++i) api.timer2(periods()); afterEvent(); },
    zoom: (z) => setZoom(z, false),
    startTrace: () => { trace = []; traceStart = performance.now(); },
    takeTrace: () => { const taken = trace; trace = null; return taken; },
    syncing: () => syncing,
    // A catch log as a player's, for pictures of the view and the album.
    writeLog: async (bytes) => { M.FS.writeFile(LOG, new Uint8Array(bytes)); await syncOut(); },
    stored: () => stored,
    playing: () => playing,
  };
}

// The game starts as soon as it is loaded, and its first tick paints the
// scene at once; the catch log's storage is opened meanwhile. Only the
// player's own messages, kept there, make the start wait for it.
async function main() {
  const saved = Number(localStorage.getItem('pelorin.zoom'));
  setZoom(saved >= 1 && saved <= 4 ? saved : fittingZoom(), false);
  window.addEventListener('resize', layOut);
  const lock = takeLock(false);
  M = await createPelorin({
    page, print: () => {}, printErr: (text) => console.warn(text),
    // The page began compiling the game as it loaded (index.html).
    instantiateWasm: window.pelorinWasm && ((imports, done) => {
      window.pelorinWasm
        .then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => done(instance, null));
      return {};
    }),
  });
  api = bindApi();
  if (testing) testHooks();
  ownMessagesName = localStorage.getItem('pelorin.messages') || '';
  const storage = openStorage();
  if (ownMessagesName) await storage;
  // The window is drawn while the lock is asked for: nothing is written
  // before the first tick, and a tab that may not play stops at once.
  startGame();
  if (!(await lock)) {
    stop();
    waitForTurn();
  }
  await storage;
  sound.load();
  fitAppWindow();
  if (testing) window.pelorinTest.ready = true;
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
}

async function openStorage() {
  storageProblem = await mountStorage();
  stored = !storageProblem;
  if (!stored) {
    notice(`Your catches cannot be kept in this browser (${storageProblem}). You can play; `
      + 'a catch stays only until the page closes.', { id: 'storage' });
  }
  if (ownMessagesName && !M.FS.analyzePath(`${OWN_MESSAGES}/qelpin.mes`).exists) {
    ownMessagesName = '';
    localStorage.removeItem('pelorin.messages');
  }
  storageReady = true;
}
let storageReady = false;

main();
