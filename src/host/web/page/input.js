const FINGERS = 5;

/** Gathers fingers, the back key and the page's visibility into events for the next frame. */
export class Input {
  #screen;
  #events = [];
  #listening = false;
  /** By finger number: its pointer and where that was last seen, or null. */
  #fingers = Array(FINGERS).fill(null);

  constructor(screen) {
    this.#screen = screen;
    screen.canvas.addEventListener('pointerdown', (event) => this.#press(event));
    addEventListener('pointermove', (event) => this.#move(event));
    addEventListener('pointerup', (event) => this.#release(event));
    addEventListener('pointercancel', (event) => this.#release(event));
    addEventListener('keydown', ({ key, repeat }) => key === 'Escape' && !repeat && this.#back());
    addEventListener('popstate', () => this.#historyMoved());
    document.addEventListener('visibilitychange', () => {
      this.#fingers.fill(null);
      this.#add({ type: 'suspend', suspended: document.hidden });
    });

    // Some browsers zoom, magnify or offer a menu whatever the style sheet says.
    const refuse = (event) => event.preventDefault();
    for (const type of ['contextmenu', 'gesturestart', 'dblclick', 'touchmove', 'wheel']) {
      document.addEventListener(type, refuse, { passive: false });
    }
    screen.canvas.addEventListener('touchstart', refuse, { passive: false });
  }

  /** Call it from a tap: a browser's back skips history entries that were made without one. */
  start() {
    this.#events = [];
    this.#fingers.fill(null);
    this.#listening = true;
    if (!history.state?.playing) history.pushState({ playing: true }, '');
  }

  /** Gives the browser its back button again. */
  stop() {
    this.#listening = false;
    if (history.state?.playing) history.back();
  }

  take() {
    return this.#events.splice(0);
  }

  #add(event) {
    if (this.#listening) this.#events.push(event);
  }

  #back() {
    this.#add({ type: 'back', down: true });
    this.#add({ type: 'back', down: false });
  }

  #historyMoved() {
    if (!this.#listening || history.state?.playing) return;
    this.#back();
    history.forward();
  }

  #fingerOf({ pointerId }) {
    return this.#fingers.findIndex((finger) => finger?.pointerId === pointerId);
  }

  /** A new touch takes the lowest free finger number; a sixth one is ignored. */
  #press(event) {
    const finger = this.#fingers.indexOf(null);
    if (finger < 0 || event.button !== 0 || this.#fingerOf(event) >= 0) return;
    this.#track('down', finger, event);
  }

  #move(event) {
    const finger = this.#fingerOf(event);
    if (finger >= 0) {
      this.#track('move', finger, event);
    } else if (event.pointerType === 'mouse' && !this.#fingers[0]) {
      this.#add({ type: 'move', finger: 0, ...this.#screen.pixelAt(event) });
    }
  }

  #release(event) {
    const finger = this.#fingerOf(event);
    if (finger < 0) return;
    // A cancelled touch has no place of its own.
    this.#add({ type: 'up', finger, ...this.#fingers[finger].pixel });
    this.#fingers[finger] = null;
  }

  #track(type, finger, event) {
    const pixel = this.#screen.pixelAt(event);
    this.#fingers[finger] = { pointerId: event.pointerId, pixel };
    this.#add({ type, finger, ...pixel });
  }
}
