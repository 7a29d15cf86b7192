/** What the browser knows about the device. */
export const device = {
  /** An iPad calls itself a Macintosh, but no Macintosh has a touch screen. */
  isIos: () => /iPhone|iPad|iPod|Macintosh/.test(navigator.userAgent) && navigator.maxTouchPoints > 1,
  language: () => (navigator.language || 'en').split('-')[0].toLowerCase(),
  online: () => navigator.onLine,
  open: (url) => window.open(url, '_blank', 'noopener'),
};
