/** From one baseline to the next, and the least gap between two lines' ink, in font sizes. */
const LINE_HEIGHT = 1.2;
const LINE_GAP = 0.1;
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
    if (/( |\S-)$/.test(last) || (UNSPACED.test(segment) && !opensBracket)) pieces.push(segment);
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
    let baseline = size;
    lines.forEach((line, number) => {
      const ink = number > 0 ? lines[number - 1].descent + line.ascent + size * LINE_GAP : 0;
      line.baseline = baseline += Math.round(Math.max(size * LINE_HEIGHT, ink));
    });

    const { canvas } = context;
    const widest = Math.max(...lines.map((line) => line.width));
    canvas.width = Math.min(Math.ceil(widest + size * 2) + 1, longestSide - 2);
    canvas.height = Math.min(Math.ceil(baseline + size * 1.5) + 1, longestSide - 2);
    Object.assign(context, { font, fillStyle: 'white', textAlign: 'center' });
    for (const line of lines) {
      context.direction = line.direction;
      context.fillText(line.text, canvas.width / 2, Math.round(line.baseline));
    }
    const ink = inkOf(context.getImageData(0, 0, canvas.width, canvas.height));
    if (!ink) return new ImageData(2, 2);
    return context.getImageData(ink.left - 1, ink.top - 1, ink.width + 2, ink.height + 2);
  }

  #lines(paragraph, wrap) {
    const measure = (text) => this.#context.measureText(text.trimEnd());
    const texts = [''];
    for (const piece of wrap > 0 ? piecesOf(paragraph) : [paragraph]) {
      const last = texts[texts.length - 1];
      if (last && measure(last + piece).width > wrap) texts.push(piece);
      else texts[texts.length - 1] += piece;
    }
    const direction = RIGHT_TO_LEFT.test(paragraph) ? 'rtl' : 'ltr';
    return texts.map((text) => {
      const { width, actualBoundingBoxAscent: ascent, actualBoundingBoxDescent: descent } = measure(text);
      return { text: text.trimEnd(), direction, width, ascent, descent };
    });
  }
}
