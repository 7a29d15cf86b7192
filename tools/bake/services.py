"""The static files of the bundled services, copied as they are."""

from jobs import Job


def jobs(root):
    paths = sorted(root.glob("content/services/**/*"))
    return [Job(path, copy) for path in paths if path.is_file()]


def copy(work):
    work.write(work.source.relative_to(work.root / "content").as_posix(), work.read(work.source))
