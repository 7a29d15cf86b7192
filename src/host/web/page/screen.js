/** Denser screens get a picture of this many pixels; the art has no more detail to give. */
const MOST_PIXELS = 3.2e6;

/** The canvas: its size in pixels, which way up it lies, and the screen that it is on. */
export class Screen {
  /** Canvas pixels to a CSS pixel. */
  density = 1;
  #wantsAwake = false;
  #wakeLock = null;

  constructor(canvas) {
    this.canvas = canvas;
    // The browser takes the lock back whenever the page is hidden.
    document.addEventListener('visibilitychange', () => this.#lockAwake());
  }

  /** Gives the canvas as many pixels as it covers. */
  fit() {
    const { canvas } = this;
    const { clientWidth, clientHeight } = canvas;
    if (clientWidth > 0 && clientHeight > 0) {
      this.density = Math.min(devicePixelRatio, Math.sqrt(MOST_PIXELS / clientWidth / clientHeight));
      const width = Math.round(clientWidth * this.density);
      const height = Math.round(clientHeight * this.density);
      if (canvas.width !== width || canvas.height !== height) Object.assign(canvas, { width, height });
    }
    return canvas;
  }

  /** The canvas pixel under a pointer event. */
  pixelAt({ clientX, clientY }) {
    const { canvas } = this;
    const box = canvas.getBoundingClientRect();
    const across = (clientX - box.left) / box.width;
    const down = (clientY - box.top) / box.height;
    const onItsSide = box.width < box.height && canvas.clientWidth > canvas.clientHeight;
    const [x, y] = onItsSide ? [down, 1 - across] : [across, down];
    return { x: x * canvas.width, y: y * canvas.height };
  }

  /** Asks a phone or tablet for its whole screen, in landscape. It needs a tap, and may be refused. */
  async takeOver() {
    if (!matchMedia('(pointer: coarse)').matches) return;
    try {
      await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
      await screen.orientation.lock('landscape');
    } catch {
      // The style sheet keeps the game in landscape all the same.
    }
  }

  keepAwake() {
    this.#wantsAwake = true;
    this.#lockAwake();
  }

  letSleep() {
    this.#wantsAwake = false;
    this.#wakeLock?.release();
  }

  async #lockAwake() {
    if (!this.#wantsAwake || document.hidden) return;
    this.#wakeLock = await navigator.wakeLock?.request('screen').catch(() => null);
  }
}
