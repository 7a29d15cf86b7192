/** Sound is handed to the browser this far ahead, so that it plays on while a room loads. */
const SECONDS_AHEAD = 1;

/** Stops and starts the browser's output under the game's mixer. */
export class Sound {
  #openAl;
  #held = false;

  constructor(openAl) {
    this.#openAl = openAl;
    openAl.QUEUE_LOOKAHEAD = SECONDS_AHEAD;
    // After a phone call, say, only a tap lets the browser make sound again.
    addEventListener('pointerup', () => this.#apply());
    document.addEventListener('visibilitychange', () => this.#apply());
  }

  /** The Web Audio context of the running game, if it has one. */
  get output() {
    return this.#openAl.currentCtx?.audioCtx;
  }

  hold(held) {
    this.#held = held;
    this.#apply();
  }

  #apply() {
    if (this.#held || document.hidden) this.output?.suspend();
    else this.output?.resume();
  }
}
