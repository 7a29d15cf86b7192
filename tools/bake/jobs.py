"""Parallel, incremental jobs that turn sources into files of the build folder.

A kind of content is a module with a function `jobs(root)` that lists its jobs cheaply, importing
heavy libraries only inside the jobs' functions:

    def jobs(root):
        return [Job(path, bake_tune, tools=("tunes.py",)) for path in root.glob("content/*.abc")]

    def bake_tune(work):
        work.write("music/tune.ogg", encode(work.read(work.source)))

A job runs again when anything that it read, wrote or is made of has changed. Each has a stamp file
of its own, with relative paths only, so several bakes may share a build folder or copy it.
"""

import hashlib
import json
import os
import time
from dataclasses import dataclass
from pathlib import Path
from typing import Callable

TOOLS = Path(__file__).resolve().parent


class BakeError(Exception):
    """A fault of a source. The bake reports it after the source's name."""


@dataclass
class Job:
    source: Path  # names the job in messages; `bake PATH` picks the jobs whose source is under PATH
    function: Callable  # a module's function, called in a worker process as function(work, *args)
    args: tuple = ()  # plain values; a change of their repr runs the job again
    inputs: tuple = ()  # files it depends on, besides its source and whatever it reads through work
    tools: tuple = ()  # the files of this folder whose code it runs
    name: str = ""  # tells apart several jobs of one source and function


class Work:
    """What a job's function reads and writes through. Nothing is written if the function fails."""

    def __init__(self, root, source, build):
        self.root = root
        self.source = source
        self.build = build  # the build folder being baked, where a job may keep what it reuses
        self.inputs = {}
        self.outputs = {}
        self.notes = []

    def read(self, path):
        """The bytes of a file, which becomes an input of the job."""
        try:
            data = Path(path).read_bytes()
        except OSError as error:
            raise BakeError(f"cannot read {relative(path, self.root)}: {error.strerror}") from None
        self.inputs.setdefault(relative(path, self.root), digest(data))
        return data

    def write(self, export, data):
        """Gives an asset its bytes. A path beginning "services/" goes to the services folder."""
        if any(part in ("", ".", "..") for part in export.split("/")):
            raise BakeError(f'"{export}" is not a path inside the assets')
        path = export if export.startswith("services/") else "assets/" + export
        if path in self.outputs:
            raise BakeError(f"{export} is exported twice")
        self.outputs[path] = data

    def note(self, text):
        """A line for whoever runs the bake."""
        self.notes.append(text)


def digest(data):
    return hashlib.blake2b(data, digest_size=12).hexdigest()


def relative(path, root):
    """The path from the root; a file outside it, such as a system font, keeps its full path."""
    return os.path.abspath(path).removeprefix(f"{root}/")


def located(path):
    """A path from the command line in full. A source that is a link keeps its own name."""
    path = Path(path)
    return path.resolve() if path.is_dir() else path.parent.resolve() / path.name


def _count(number, thing):
    return f"{number} {thing}" if number == 1 else f"{number} {thing}s"


def write_atomically(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    partial = path.with_name(f".{path.name}.{os.getpid()}")
    partial.write_bytes(data)
    partial.replace(path)


def _read_json(path):
    try:
        return json.loads(path.read_bytes())
    except (OSError, ValueError):
        return None


class _Hashes:
    """Content hashes of the files in a folder, remembered by size and modification time."""

    def __init__(self, folder, cache):
        self._folder = folder
        self._cache = cache
        self._known = _read_json(cache) or {}
        self._changed = False

    def of(self, name):
        path = os.path.join(self._folder, name)
        try:
            status = os.stat(path)
            mark = [status.st_size, status.st_mtime_ns]
            if self._known.get(name, [])[:2] != mark:
                self._known[name] = mark + [digest(Path(path).read_bytes())]
                self._changed = True
        except OSError:
            return None
        return self._known[name][2]

    def match(self, hashes):
        return all(self.of(name) == value for name, value in hashes.items())

    def save(self):
        if self._changed:
            write_atomically(self._cache, json.dumps(self._known).encode())


def _recipe(job, root):
    """A hash of all that makes up a job, apart from the contents of its files."""
    inputs = sorted(relative(path, root) for path in job.inputs)
    return digest(repr((job.args, inputs, job.tools)).replace(f"{root}/", "").encode())


def _execute(job, root, build):
    """Runs in a worker. Returns the job's stamp, or None, and its notes, or what went wrong."""
    work = Work(root, job.source, build)
    try:
        for path in (job.source, *job.inputs, *(TOOLS / name for name in job.tools)):
            if not Path(path).is_dir():
                work.read(path)
        job.function(work, *job.args)
        for path, data in work.outputs.items():
            write_atomically(build / path, data)
    except BakeError as error:
        return None, [str(error)]
    except Exception as error:  # Whatever a source provokes, the other jobs must finish.
        import traceback

        place = traceback.extract_tb(error.__traceback__)[-1]
        return None, [f"{error!r} ({Path(place.filename).name}:{place.lineno})"]
    outputs = {path: digest(data) for path, data in work.outputs.items()}
    return {"recipe": _recipe(job, root), "inputs": work.inputs, "outputs": outputs}, work.notes


class Bakery:
    """Keeps one build folder up to date with the jobs of one source tree.

    `progress` and `notes`, where given, take lines for whoever runs the bake: two on its progress
    when anything is baked, and the notes of each job that is.
    """

    def __init__(self, root, build, jobs, progress=None, notes=None):
        self._root = root
        self._build = build
        self._folder = build / "bake" / "stamps"
        self._sources = _Hashes(root, build / "bake" / "sources.json")
        self._products = _Hashes(build, build / "bake" / "products.json")
        self._jobs = {self._key(job): job for job in jobs}
        stamps = {path.stem: _read_json(path) for path in self._folder.glob("*.json")}
        self._stamps = {key: stamp for key, stamp in stamps.items() if stamp}
        self._errors = []
        self._progress = progress or (lambda line: None)
        self._notes = notes or (lambda line: None)

    def bake(self, paths=()):
        """Bakes the sources under the paths, or everything. Returns the "file: reason" errors."""
        chosen = [
            key
            for key, job in self._jobs.items()
            if not paths or any(Path(job.source).is_relative_to(path) for path in paths)
        ]
        before = self._claimed()
        self._run([key for key in chosen if not self._is_fresh(key)])
        if not paths:
            for key in self._stamps.keys() - self._jobs.keys():
                del self._stamps[key]
                (self._folder / f"{key}.json").unlink(missing_ok=True)
        for path in before - self._claimed():
            (self._build / path).unlink(missing_ok=True)
        self._find_clashes(set(chosen))
        self._sources.save()
        self._products.save()
        return self._errors

    def _name(self, job):
        return relative(job.source, self._root)

    def _key(self, job):
        identity = f"{self._name(job)} {job.function.__name__} {job.name}"
        return f"{Path(job.source).name}-{digest(identity.encode())}"

    def _claimed(self):
        return {path for stamp in self._stamps.values() for path in stamp["outputs"]}

    def _is_current(self, key):
        """Whether the job's stamp was made from the sources as they are now."""
        stamp = self._stamps.get(key)
        return (
            stamp is not None
            and key in self._jobs
            and stamp["recipe"] == _recipe(self._jobs[key], self._root)
            and self._sources.match(stamp["inputs"])
        )

    def _is_fresh(self, key):
        return self._is_current(key) and self._products.match(self._stamps[key]["outputs"])

    def _run(self, keys):
        if not keys:
            return
        from concurrent.futures import BrokenExecutor, ProcessPoolExecutor, as_completed

        start = time.monotonic()
        self._progress(f"Baking {len(keys)} of {_count(len(self._jobs), 'source')}")
        failed = 0
        with ProcessPoolExecutor(min(len(keys), len(os.sched_getaffinity(0)))) as pool:
            running = {
                pool.submit(_execute, self._jobs[key], self._root, self._build): key for key in keys
            }
            for future in as_completed(running):
                try:
                    stamp, lines = future.result()
                except BrokenExecutor:
                    stamp, lines = None, ["not baked, because a worker process died"]
                self._finish(running[future], stamp, lines)
                failed += stamp is None
        seconds = f"{time.monotonic() - start:.1f} s"
        if failed:
            self._progress(f"Baked {len(keys) - failed} in {seconds}; {failed} failed:")
        else:
            self._progress(f"Baked {_count(len(keys), 'source')} in {seconds}")

    def _finish(self, key, stamp, lines):
        if stamp is None:
            self._errors += [f"{self._name(self._jobs[key])}: {line}" for line in lines]
            return
        self._stamps[key] = stamp
        write_atomically(self._folder / f"{key}.json", json.dumps(stamp).encode())
        for line in lines:
            self._notes(line)

    def _find_clashes(self, chosen):
        owners = {}
        for key in sorted(self._stamps):
            for path in self._stamps[key]["outputs"]:
                owners.setdefault(path, []).append(key)
        for path, keys in owners.items():
            keys = [key for key in keys if len(keys) > 1 and self._is_current(key)]
            if len(keys) > 1 and chosen.intersection(keys):
                first, *others = (self._name(self._jobs[key]) for key in keys)
                self._errors.append(f"{first}: {path} is also exported by {', '.join(others)}")
