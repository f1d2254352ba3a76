'use strict';
// The page for screen readers and for players who ask for less: a live region that says what
// happens in the game ("Earth placed"), an offscreen list of the controls on the screen that a
// screen reader reads and presses, and the display options, taken from the address
// (?contrast=more, ?captions=1) and from the system (prefers-reduced-motion), as the game's
// flags.
const OrreryAccess = (function () {
  const kPollMs = 300;
  const kShownLines = 5;     // the region keeps the last few lines; a reader says each once
  const kKeyHeldMs = 150;    // a press a frame or two long, as a hand makes it
  const kOffscreen = 'position:absolute;left:-10000px;top:0;width:1px;height:1px;overflow:hidden';
  let region = null, list = null, shown = '';

  // The flags these options give; a value the game does not know is passed on for it to say so,
  // unless it is not a plain word.
  function Flags(query) {
    const flags = [];
    if (query.has('contrast')) {
      const contrast = query.get('contrast');
      if (/^[a-z]{1,16}$/.test(contrast)) flags.push('--contrast', contrast);
      else console.warn('Contrast ignored: "' + contrast.slice(0, 40) + '" is not more or normal');
    }
    if (query.get('captions') === '1') flags.push('--captions');
    if (window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches)
      flags.push('--reduced-motion');
    OrreryAccess.flags = flags;
    return flags;
  }

  function Build() {
    const box = document.createElement('div');
    box.id = 'access';
    box.style.cssText = kOffscreen;
    region = document.createElement('div');
    region.id = 'announcements';
    region.setAttribute('role', 'status');
    region.setAttribute('aria-live', 'polite');
    region.setAttribute('aria-relevant', 'additions');
    list = document.createElement('ul');
    list.id = 'controls';
    list.setAttribute('aria-label', 'Orrery controls');
    box.append(region, list);
    document.body.appendChild(box);
    // A key pressed on one of the list's buttons is that button's: the game, which reads the
    // window's keys, does not act on it as well.
    for (const type of ['keydown', 'keyup', 'keypress']) list.addEventListener(type, (e) => e.stopPropagation());
    const canvas = document.getElementById('canvas');
    canvas.setAttribute('role', 'application');
    canvas.setAttribute('aria-label', 'Orrery. Tab moves between the buttons and Enter presses; ' +
      'in play the number keys pick a body from the dock, the arrows move the placement cross, ' +
      'Enter drops, C aims a comet, Backspace puts a body back, and Escape returns to the menu.');
  }

  function Announce(line) {
    const said = document.createElement('div');
    said.textContent = line;
    region.appendChild(said);
    while (region.childElementCount > kShownLines) region.firstElementChild.remove();
  }

  const kKeyCodes = { '-': 189 };
  function Send(type, key) {
    const code = key === '-' ? 'Minus' : 'Digit' + key;
    const keyCode = kKeyCodes[key] || key.charCodeAt(0);
    const event = new KeyboardEvent(type, { key, code, bubbles: true, cancelable: true });
    // The constructor leaves the old numeric codes at 0; SDL still reads them.
    Object.defineProperty(event, 'keyCode', { get: () => keyCode });
    Object.defineProperty(event, 'which', { get: () => keyCode });
    window.dispatchEvent(event);
  }

  // A dock item is picked as its key picks it; the game then takes the keys, so the arrows
  // and Enter place it.
  function Pick(key) {
    document.getElementById('canvas').focus();
    Send('keydown', key);
    setTimeout(() => Send('keyup', key), kKeyHeldMs);
  }

  function Mirror(text) {
    list.textContent = '';
    text.split('\n').filter((line) => line).forEach((line, index) => {
      const [kind, label, key] = line.split('\t');
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      if (kind === 'dock') {
        button.setAttribute('aria-label', label + ', dock item, key ' + (key === '-' ? 'minus' : key));
        button.addEventListener('click', () => Pick(key));
      } else {
        button.addEventListener('click', () => Module._orrery_press(index));
      }
      item.appendChild(button);
      list.appendChild(item);
    });
  }

  function Poll() {
    if (typeof Module === 'undefined' || !Module.calledRun || !Module._orrery_controls) return;
    const text = Module.UTF8ToString(Module._orrery_controls());
    if (text === shown) return;
    shown = text;
    Mirror(text);
  }

  Build();
  setInterval(Poll, kPollMs);
  return { Flags, Announce, flags: [] };
})();
window.OrreryAccess = OrreryAccess;
