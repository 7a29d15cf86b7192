/** A screen refresh this little before a frame's time counts as on time. */
const SLACK_MS = 4;

/** Resolves at the next screen refresh with its time, or with null when the page is hidden first. */
function nextRefresh() {
  return new Promise((resolve) => {
    const finish = (time) => {
      cancelAnimationFrame(request);
      document.removeEventListener('visibilitychange', onChange);
      resolve(time);
    };
    const onChange = () => document.hidden && finish(null);
    const request = requestAnimationFrame(finish);
    document.addEventListener('visibilitychange', onChange);
  });
}

/**
 * Calls `frame` at that rate until it gives false. A late frame slows the game down; nothing is
 * ever run to catch up. A page that is hidden gets one frame at once and then none.
 */
export async function runFrames(framesASecond, frame) {
  const period = 1000 / framesASecond;
  for (let due = 0; ; ) {
    const now = await nextRefresh();
    if (now !== null) {
      if (now < due - SLACK_MS) continue;
      due = (now - due < period / 3 ? due : now) + period;
    }
    if (!(await frame())) return;
  }
}
