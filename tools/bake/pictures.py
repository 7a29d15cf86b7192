"""Pictures: the elements of the drawings that are marked for export."""

from jobs import BakeError, Job
from matrices import numbers

CODE = ("pictures.py", "canvases.py", "drawings.py", "gradients.py", "matrices.py", "raster.py")


def sources(root):
    return sorted(root.glob("content/art/**/*.svg"))


def jobs(root):
    return [Job(path, bake_pictures, tools=CODE) for path in sources(root)]


def bake_pictures(work):
    import canvases
    import drawings
    import raster

    library = drawings.Library(work.read)
    for element in library.root(work.source).iter():
        marks = [mark for mark in drawings.EXPORTS if mark in element.attrib]
        if not marks:
            continue
        pixels, remark = canvases.draw(library, element)
        height, width = (side // raster.DENSITY for side in pixels.shape[:2])
        # Art of little detail may be kept coarser, and sparse art cropped; it keeps its size.
        (density,) = numbers(element.get("data-density", str(raster.DENSITY)), 1, "data-density")
        for mark in marks:
            styled = canvases.styled(library, element, mark, pixels)
            kept, placement = raster.stored(styled, density, "data-crop" in element.attrib)
            work.write(element.get(mark), raster.png(kept, placement))
            stored = f", kept as {kept.shape[1]}x{kept.shape[0]}" if placement else ""
            work.note(f"{element.get(mark)}  {width}x{height}{stored}{remark}")


def draw_asset(root, library, asset):
    """The pixels of a picture, straight from whichever drawing exports it."""
    import canvases
    import drawings

    for path in sources(root):
        if asset.encode() in path.read_bytes():
            for element in library.root(path).iter():
                for mark in drawings.EXPORTS:
                    if element.get(mark) == asset:
                        pixels, _ = canvases.draw(library, element)
                        return canvases.styled(library, element, mark, pixels)
    raise BakeError(f"no drawing exports {asset}")
