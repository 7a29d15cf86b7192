/** From one baseline to the next, in font sizes. */
const LINE_HEIGHT = 1.25;
const UNSPACED = /^[\p{Script=Han}\p{Script=Thai}]/u;
const RIGHT_TO_LEFT = /^\P{L}*\p{Script=Arabic}/u;

/** Cuts a paragraph wherever a line may end: after blanks and hyphens, and between unspaced words. */
function piecesOf(paragraph) {
  const segments = Intl.Segmenter
    ? Array.from(new Intl.Segmenter([], { granularity: 'word' }).segment(paragraph), (s) => s.segment)
    : paragraph.split(/( |\p{Script=Han})/u);
  const pieces = [''];
  for (const segment of segments) {
    const last = pieces[pieces.length - 1];
    const opensBracket = /[\p{Ps}\p{Pi}]$/u.test(last);
    const afterGap = /( |\S-)$/.test(last) && !/^[ !?:;]/.test(segment);
    if (afterGap || (UNSPACED.test(segment) && !opensBracket)) pieces.push(segment);
    else pieces[pieces.length - 1] += segment;
  }
  return pieces;
}

/** The smallest rectangle that holds every pixel that is not clear. */
function inkOf({ data, width, height }) {
  let [left, top, right, bottom] = [width, height, 0, 0];
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (data[(y * width + x) * 4 + 3] === 0) continue;
      left = Math.min(left, x);
      right = Math.max(right, x + 1);
      top = Math.min(top, y);
      bottom = y + 1;
    }
  }
  return right > 0 ? { left, top, width: right - left, height: bottom - top } : null;
}

/** Paints text with the game's own fonts, so that it looks alike on every device. */
export class Typesetter {
  #context = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
  #families = [];

  /** A character comes from the first of these font files that has it. */
  async addFonts(files) {
    for (const file of files) {
      const family = `game-font-${this.#families.length}`;
      this.#families.push(family);
      document.fonts.add(await new FontFace(family, file, { weight: 'bold' }).load());
    }
  }

  /** White, centred lines, cropped to their ink so that they look centred in every script. */
  paint(text, size, wrap, longestSide) {
    const context = this.#context;
    const font = `bold ${size}px ${this.#families.join()}, sans-serif`;
    context.font = font;
    const lines = text.split('\n').flatMap((paragraph) => this.#lines(paragraph, wrap));
    const baseline = (number) => Math.round((number + 1.5) * size * LINE_HEIGHT);

    const { canvas } = context;
    const widest = Math.max(...lines.map((line) => line.width));
    canvas.width = Math.min(Math.ceil(widest + size * 2) + 1, longestSide - 2);
    canvas.height = Math.min(baseline(lines.length) + 1, longestSide - 2);
    Object.assign(context, { font, fillStyle: 'white', textAlign: 'center' });
    for (const [number, line] of lines.entries()) {
      context.direction = line.direction;
      context.fillText(line.text, canvas.width / 2, baseline(number));
    }
    const ink = inkOf(context.getImageData(0, 0, canvas.width, canvas.height));
    if (!ink) return new ImageData(2, 2);
    return context.getImageData(ink.left - 1, ink.top - 1, ink.width + 2, ink.height + 2);
  }

  #lines(paragraph, wrap) {
    const widthOf = (text) => this.#context.measureText(text.trimEnd()).width;
    const texts = [''];
    for (const piece of wrap > 0 ? piecesOf(paragraph) : [paragraph]) {
      const last = texts[texts.length - 1];
      if (last && widthOf(last + piece) > wrap) texts.push(piece);
      else texts[texts.length - 1] += piece;
    }
    const direction = RIGHT_TO_LEFT.test(paragraph) ? 'rtl' : 'ltr';
    return texts.map((text) => ({ text: text.trimEnd(), direction, width: widthOf(text) }));
  }
}
