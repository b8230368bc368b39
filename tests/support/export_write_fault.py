"""Exports onto outputs that fail, for the exports' test drivers: a file of the export leading to /dev/full (every
write fails at once), and a small file system mounted for the test (where mounting is allowed), too small for the
export. Each export must end with status 1 and one line saying it could not write, never a traceback."""
import os
import subprocess
import tempfile

FULL_DISK = "No space left on device"


def _mount_small(folder):
    """Mounts a 1 MB tmpfs on `folder`; the reason it cannot be, or None."""
    os.makedirs(folder, exist_ok=True)
    result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", folder], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    return None if result.returncode == 0 else (result.stdout.strip() or "mount failed")


def _said(prog, result):
    """What is wrong with an export's failure, or None when it said it in one line."""
    lines = [line for line in result.stderr.splitlines() if line.strip()]
    if result.returncode != 1:
        return "status %d, not 1" % result.returncode
    if "Traceback" in result.stderr:
        return "a traceback instead of a line:\n" + result.stderr
    if not lines or not lines[-1].startswith(prog + ": could not write the export: " + FULL_DISK):
        return "its last line does not say what was not written:\n" + result.stderr
    return None


def check(command, prog, out_name, dev_full_name, work):
    """Runs `command` (with OUT replaced by the export's folder) twice: with `dev_full_name` (OUT followed by a
    file name or suffix) leading to /dev/full, and with OUT on a full file system. Returns the problems found and
    what was skipped."""
    problems, skipped = [], []
    cases = []
    devfull = os.path.join(work, "devfull")
    out = os.path.join(devfull, out_name)
    os.makedirs(out, exist_ok=True)
    target = dev_full_name.replace("OUT", out)
    if os.path.lexists(target):
        os.remove(target)
    os.symlink("/dev/full", target)
    cases.append(("onto /dev/full", out))
    small = tempfile.mkdtemp(prefix="full-", dir=work)
    why = _mount_small(small)
    if why:
        skipped.append("a small file system cannot be mounted here (%s; mounting needs root): the full-disk case "
                       "is skipped" % why)
    else:
        cases.append(("onto a full file system", os.path.join(small, out_name)))
    try:
        for name, folder in cases:
            argv = [folder if arg == "OUT" else arg for arg in command]
            result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            problem = _said(prog, result)
            if problem:
                problems.append("%s %s: %s" % (prog, name, problem))
    finally:
        if not why:
            subprocess.run(["umount", "-l", small])
    return problems, skipped
