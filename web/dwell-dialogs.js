// Lays the page's text entry (dwell-page.js shows it while a host dialog's
// text field is open) over the field the game draws in the canvas, so that
// it reads as the dialog's own field: the canvas shows the text and its caret
// through it, and a tap on the field is a tap on the entry, which brings up a
// phone's keyboard. The field's place in the page follows the window (a
// phone's keyboard coming up shrinks it), so it is looked at every frame, and
// at once when the entry is shown, before the page is drawn with it elsewhere.
'use strict';

(function () {
  const entry = document.getElementById('text-entry');
  const canvas = document.getElementById('canvas');
  const placed = ['left', 'top', 'width', 'height', 'borderRadius', 'fontSize', 'paddingLeft', 'paddingRight'];

  // Where the game draws the open field, or null (also before the program runs).
  function fieldOfGame() {
    if (!window.Module || !Module.calledRun) return null;
    const text = Module.UTF8ToString(Module._dwellTextField());
    return text ? JSON.parse(text) : null;
  }

  function place() {
    const field = entry.style.display !== 'none' ? fieldOfGame() : null;
    if (!field) {
      if (!entry.classList.contains('over-field')) return;
      entry.classList.remove('over-field');
      for (const name of placed) entry.style[name] = '';
      return;
    }
    // The picture is letterboxed into the canvas at the largest scale that fits.
    const box = canvas.getBoundingClientRect();
    const [width, height] = field.picture;
    const scale = Math.min(box.width / width, box.height / height);
    const left = box.left + (box.width - width * scale) / 2;
    const top = box.top + (box.height - height * scale) / 2;
    const [x, y, w, h] = field.field;
    const inset = field.fontSize * scale / 2;  // where the game starts the text
    const wanted = {
      left: left + x * scale + 'px', top: top + y * scale + 'px', width: w * scale + 'px', height: h * scale + 'px',
      borderRadius: h * scale / 4 + 'px', fontSize: field.fontSize * scale + 'px', paddingLeft: inset + 'px',
      paddingRight: inset + 'px',
    };
    for (const name of placed) entry.style[name] = wanted[name];
    entry.classList.add('over-field');
  }

  function follow() {
    window.requestAnimationFrame(follow);
    place();
  }
  window.requestAnimationFrame(follow);
  // dwell-page.js shows the entry after a frame of the game; the observer runs before that frame is drawn.
  let shown = entry.style.display;
  new MutationObserver(function () {
    if (entry.style.display === shown) return;
    shown = entry.style.display;
    place();
  }).observe(entry, { attributes: true, attributeFilter: ['style'] });
})();
