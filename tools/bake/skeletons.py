"""Skeletons with their atlases, and the stills taken of them."""

import json
from pathlib import PurePosixPath

import pictures
from jobs import BakeError, Job

CODE = pictures.CODE + tuple(
    f"{name}.py" for name in "skeletons figures rigs atlases animations tracks pose".split()
)


def jobs(root):
    paths = sorted(root.glob("content/art/**/*.json"))
    return [Job(path, bake_skeleton, tools=CODE) for path in paths]


def bake_skeleton(work):
    import animations
    import drawings
    import figures
    import raster

    script = animations.parse_script(work.read(work.source), work.source.name)
    if "export" not in script and "stills" not in script:
        return
    library = drawings.Library(work.read)
    figure = figures.Figure(library, work.source)
    if export := script.get("export"):
        if not export.endswith(".json") or not script.get("animations"):
            raise BakeError("a skeleton is exported to a .json, and needs an animation")
        atlas = export.removesuffix(".json") + ".atlas.png"
        skeleton = {"atlas": PurePosixPath(atlas).name} | figure.skeleton
        work.write(atlas, raster.png(figure.atlas))
        work.write(export, json.dumps(skeleton, separators=(",", ":")).encode())
        height, width = figure.atlas.shape[:2]
        work.note(f"{export}  {len(skeleton['bones'])} bones, atlas {width}x{height} pixels")

    def picture(asset):
        return pictures.draw_asset(work.root, library, asset)

    for export, recipe in script.get("stills", {}).items():
        if len(recipe.get("box", ())) != 4:
            raise BakeError(f'the still {export} needs a "box" of four numbers')
        work.write(export, raster.png(figures.still(figure, recipe, picture)))
        work.note(f"{export}  {recipe['box'][2]}x{recipe['box'][3]}")
