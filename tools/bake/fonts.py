"""The game's fonts, taken from the system's Noto packages."""

import io
from pathlib import Path

from jobs import BakeError, Job

SYSTEM = Path("/usr/share/fonts")
WHOLE = ("NotoSans", "NotoSansArabic", "NotoSansDevanagari", "NotoSansThai")
CHINESE = SYSTEM / "opentype/noto/NotoSansCJK-Bold.ttc"
CHINESE_FAMILY = "Noto Sans CJK SC"
CHINESE_RANGES = ((0x2010, 0x2027), (0x2E80, 0x9FFF), (0xF900, 0xFAFF), (0xFF00, 0xFFEF))


def jobs(root):
    subset = Job(CHINESE, cut_chinese, args=(chinese_characters(root),), tools=("fonts.py",))
    return [subset] + [Job(SYSTEM / f"truetype/noto/{name}-Bold.ttf", copy) for name in WHOLE]


def chinese_characters(root):
    """The Chinese characters and punctuation that the game's texts use."""
    used = set()
    for path in root.glob("src/texts/**/*"):
        if path.is_file():
            used.update(path.read_text(encoding="utf-8", errors="ignore"))
    return "".join(c for c in sorted(used) if any(a <= ord(c) <= b for a, b in CHINESE_RANGES))


def copy(work):
    work.write(f"fonts/{work.source.name}", work.read(work.source))


def cut_chinese(work, characters):
    from fontTools import subset, ttLib

    faces = ttLib.TTCollection(work.source, lazy=True, recalcTimestamp=False).fonts
    font = next((face for face in faces if face["name"].getDebugName(1) == CHINESE_FAMILY), None)
    if font is None:
        raise BakeError(f"holds no {CHINESE_FAMILY}")
    cutter = subset.Subsetter(subset.Options(layout_features=[], hinting=False, name_IDs=["*"]))
    cutter.populate(text=characters, unicodes=range(0x20, 0x7F))
    cutter.subset(font)
    file = io.BytesIO()
    font.save(file)
    work.write("fonts/NotoSansCJKsc-Bold.otf", file.getvalue())
